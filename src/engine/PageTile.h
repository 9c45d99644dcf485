#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

// The background of a tile. Every colour but the normal one is fixed; the normal one is the
// desktop's tooltip background, which only the window knows.
enum class PageTileColor { InfoBackground, Selected, Closed, PageSent };

// The fixed colour as 0xRRGGBB; InfoBackground has none and gives 0.
constexpr quint32 pageTileRgb(PageTileColor color) {
    switch (color) {
    case PageTileColor::Selected:
        return 0xC0C0FF;
    case PageTileColor::Closed:
        return 0xE68080;
    case PageTileColor::PageSent:
        return 0xAAFCA0;
    case PageTileColor::InfoBackground:
        break;
    }
    return 0;
}

// One active call's tile on the main window, as data: four lines of text, its colour and
// visibility. The window draws it; the tick fills it.
class PageTile {
public:
    static const QString NoActivePagerGroups;

    QString CallPointNumber() const { return m_callPointNumber; }
    void setCallPointNumber(const QString& value) { m_callPointNumber = value; }
    // The queue item the tile shows, so that a key on the tile closes that very call; 0 for none.
    qint64 CallId() const { return m_callId; }
    void setCallId(qint64 value) { m_callId = value; }
    // The call was raised again after a restart; the fourth line says so.
    bool Resumed() const { return m_resumed; }
    void setResumed(bool value) { m_resumed = value; }
    QString Message() const { return m_message; }
    void setMessage(const QString& value) { m_message = value; }
    QString SubMessage() const { return m_subMessage; }
    void setSubMessage(const QString& value) { m_subMessage = value; }

    QDateTime LastPagedDateTime() const { return m_lastPaged; }
    // Also sets the third line.
    void setLastPagedDateTime(const QDateTime& value);
    QString LastPagedLine() const { return m_lastPagedLine; }

    // Invalid (zero) while the call is open.
    QDateTime DatePageClosed() const { return m_datePageClosed; }
    void setDatePageClosed(const QDateTime& value) { m_datePageClosed = value; }

    bool Selected() const { return m_selected; }
    void setSelected(bool value) { m_selected = value; }
    PageTileColor BackColor() const { return m_backColor; }
    void setBackColor(PageTileColor value) { m_backColor = value; }
    bool Visible() const { return m_visible; }
    void setVisible(bool value) { m_visible = value; }

    // Sets the fourth line from the call's elapsed length: the length while open, "Cancelled"
    // once closed.
    void UpdateRunningTime(qint64 secondsSinceStart);
    QString RunningTimeLine() const { return m_runningTimeLine; }

    // True, and remembers the group, the first time a group name (in any letter case) is given.
    bool AddSentToPagers(const QString& groupName);

private:
    QString m_callPointNumber;
    qint64 m_callId = 0;
    bool m_resumed = false;
    QString m_message;
    QString m_subMessage = NoActivePagerGroups;
    QDateTime m_lastPaged;
    QString m_lastPagedLine;
    QDateTime m_datePageClosed;
    bool m_selected = false;
    PageTileColor m_backColor = PageTileColor::InfoBackground;
    bool m_visible = false;
    QString m_runningTimeLine;
    QSet<QString> m_groupsSentTo;
};
