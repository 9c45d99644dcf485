#pragma once

#include "ReportChart.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// A text box of a section. Positions and sizes are millimetres from the section's top left.
struct ReportField {
    QString name;
    QString text;
    // The value behind a bound field, typed as the database gave it (a spreadsheet keeps numbers
    // as numbers); null for labels and fields filled in format steps.
    QVariant value;
    double x = 0;
    double width = 0;
    double y = 0;
    double height = 0; // 0: the section's height
    double pointSize = 9;
    bool bold = false;
    QColor color = Qt::black;
    // Filled behind the text when valid: the bars of a chart.
    QColor background;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A call's TransID: clicking the field opens that call's detail.
    qint32 link = 0;
};

// One printed instance of a section: its height, background and text boxes.
struct ReportBand {
    enum class Kind {
        ReportHeader,
        PageHeader,
        GroupHeader,
        Detail,
        GroupFooter,
        PageFooter,
        ReportFooter,
        // A part of a report made from figures (a title, a chart): it ends the group before it
        // and is never repeated on a new page.
        Section
    };

    ReportBand() = default;
    ReportBand(Kind kind, double height, QColor background = {})
        : kind(kind), height(height), background(background) {}

    Kind kind = Kind::Detail;
    double height = 0;
    QColor background; // invalid: none
    bool ruleAbove = false;
    bool ruleBelow = false;
    std::vector<ReportField> fields;
    // Drawn on the pages; the row-based exports carry the same figures in tables instead.
    std::optional<ReportChart> chart;

    ReportField& add(ReportField field) { return fields.emplace_back(std::move(field)); }
    const ReportField* field(const QString& name) const {
        for (const ReportField& f : fields) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    }
};
