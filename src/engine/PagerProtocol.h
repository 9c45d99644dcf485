#pragma once

#include <QByteArray>
#include <QString>

class TransmitterDialogue;

// How pages reach the paging transmitter: the system's own "CA" command line, TAP or ESPA 4.4.4.
// Every protocol formats the page command that waits in the page FIFO; a protocol whose
// transmitter acknowledges each page also has a dialogue, and then that acknowledgement, not the
// spacing, paces the FIFO.
class PagerProtocol {
public:
    virtual ~PagerProtocol() = default;

    // The page as it waits in the FIFO and goes on the line: framing and checksum included.
    virtual QString command(const QString& capCode, const QString& pageText) const = 0;
    // The dialogue with the transmitter; null for a command that is simply written.
    virtual TransmitterDialogue* dialogue() = 0;
};
