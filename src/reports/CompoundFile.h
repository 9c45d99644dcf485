#pragma once

#include <QByteArray>
#include <QString>

// A compound document (the OLE2 container of .xls files, version 3, 512-byte sectors) holding
// one stream under the root storage. Streams below 4096 bytes are padded to that size, so every
// stream lives in ordinary sectors and no mini stream is needed.
namespace CompoundFile {

QByteArray withOneStream(const QString& streamName, QByteArray stream);

} // namespace CompoundFile
