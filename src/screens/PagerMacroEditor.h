#pragma once

#include <QWidget>

#include <memory>

class clsPagerMacroItem;

namespace Ui {
class PagerMacroEditor;
}

// One pager macro for editing in the settings window: its toolbar caption, its text, where it is
// sent and, for the pager unit, the cap code and the call point that fires it.
class PagerMacroEditor : public QWidget {
    Q_OBJECT
public:
    explicit PagerMacroEditor(QWidget* parent = nullptr);
    ~PagerMacroEditor() override;

    QString ToolbarText() const;
    void setToolbarText(const QString& value);
    QString MacroText1() const;
    void setMacroText1(const QString& value);
    QString PagerID() const;
    void setPagerID(const QString& value);
    // 0 = "DSD Port", 1 = "Pager Port".
    qint16 SendToDevice() const;
    void setSendToDevice(qint16 value);
    // 0 = "Call", 1 = "Cancel Call".
    qint16 ActivateTrigger1On() const;
    void setActivateTrigger1On(qint16 value);
    // The number in the call-point box, 0 when it holds none; a value below 1 empties the box.
    qint16 MacroCallPointTrigger1() const;
    void setMacroCallPointTrigger1(qint16 value);
    bool IsDisplayed() const;
    void setIsDisplayed(bool value);

    void showMacro(const clsPagerMacroItem& macro);
    // Copies every field into the macro. An empty call-point box removes the trigger: a trigger
    // nobody can see any more would otherwise fire for ever.
    void copyTo(clsPagerMacroItem& macro) const;

private:
    void showPagerFields();

    std::unique_ptr<Ui::PagerMacroEditor> ui;
};
