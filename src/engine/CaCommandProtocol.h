#pragma once

#include "PagerProtocol.h"

// The pager unit's own command line: "CA" + cap code + " 3 " + text + carriage return, written
// as it stands and paced by the spacing and the "Page Sent" handshake.
class CaCommandProtocol : public PagerProtocol {
public:
    QString command(const QString& capCode, const QString& pageText) const override;
    TransmitterDialogue* dialogue() override { return nullptr; }
};
