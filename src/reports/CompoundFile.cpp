#include "CompoundFile.h"

#include <QtEndian>

#include <vector>

namespace {

constexpr int SectorSize = 512;
constexpr int IdsPerSector = SectorSize / 4;
constexpr int HeaderFatIds = 109;
constexpr int MiniStreamCutoff = 4096;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
constexpr quint32 DifatSector = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;

void put16(QByteArray& out, int offset, quint16 value) {
    qToLittleEndian(value, out.data() + offset);
}

void put32(QByteArray& out, int offset, quint32 value) {
    qToLittleEndian(value, out.data() + offset);
}

QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start,
                          quint32 size) {
    QByteArray entry(128, '\0');
    for (int i = 0; i < name.size(); ++i)
        put16(entry, i * 2, name[i].unicode());
    put16(entry, 64, static_cast<quint16>((name.size() + 1) * 2));
    entry[66] = static_cast<char>(type);
    entry[67] = 1; // black
    put32(entry, 68, NoStream);
    put32(entry, 72, NoStream);
    put32(entry, 76, child);
    put32(entry, 116, start);
    put32(entry, 120, size);
    return entry;
}

QByteArray emptyDirectoryEntry() {
    QByteArray entry(128, '\0');
    put32(entry, 68, NoStream);
    put32(entry, 72, NoStream);
    put32(entry, 76, NoStream);
    return entry;
}

} // namespace

namespace CompoundFile {

QByteArray withOneStream(const QString& streamName, QByteArray stream) {
    if (stream.size() < MiniStreamCutoff)
        stream.append(QByteArray(MiniStreamCutoff - stream.size(), '\0'));
    const quint32 streamSize = static_cast<quint32>(stream.size());
    stream.append(QByteArray((SectorSize - stream.size() % SectorSize) % SectorSize, '\0'));
    const int streamSectors = static_cast<int>(stream.size() / SectorSize);

    // The allocation table must also count its own sectors and those of its extension.
    int fatSectors = 1;
    int difatSectors = 0;
    for (;;) {
        difatSectors = fatSectors > HeaderFatIds
                           ? (fatSectors - HeaderFatIds + IdsPerSector - 2) / (IdsPerSector - 1)
                           : 0;
        const int needed = streamSectors + 1 + fatSectors + difatSectors;
        const int fits = fatSectors * IdsPerSector;
        if (needed <= fits)
            break;
        ++fatSectors;
    }
    const quint32 directorySector = static_cast<quint32>(streamSectors);
    const quint32 firstFat = directorySector + 1;
    const quint32 firstDifat = firstFat + static_cast<quint32>(fatSectors);

    std::vector<quint32> fat(static_cast<size_t>(fatSectors) * IdsPerSector, FreeSector);
    for (int i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? static_cast<quint32>(i + 1) : EndOfChain;
    fat[directorySector] = EndOfChain;
    for (int i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = FatSector;
    for (int i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = DifatSector;

    QByteArray header(SectorSize, '\0');
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    header.replace(0, 8, QByteArray(signature, 8));
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9);
    put16(header, 32, 6);
    put32(header, 44, static_cast<quint32>(fatSectors));
    put32(header, 48, directorySector);
    put32(header, 56, MiniStreamCutoff);
    put32(header, 60, EndOfChain);
    put32(header, 68, difatSectors > 0 ? firstDifat : EndOfChain);
    put32(header, 72, static_cast<quint32>(difatSectors));
    for (int i = 0; i < HeaderFatIds; ++i)
        put32(header, 76 + i * 4, i < fatSectors ? firstFat + i : FreeSector);

    QByteArray directory = directoryEntry("Root Entry", 5, 1, EndOfChain, 0) +
                           directoryEntry(streamName, 2, NoStream, 0, streamSize) +
                           emptyDirectoryEntry() + emptyDirectoryEntry();

    QByteArray fatBytes(fatSectors * SectorSize, '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        put32(fatBytes, static_cast<int>(i * 4), fat[i]);

    QByteArray difat(difatSectors * SectorSize, '\0');
    for (int d = 0; d < difatSectors; ++d) {
        for (int i = 0; i < IdsPerSector - 1; ++i) {
            const int fatIndex = HeaderFatIds + d * (IdsPerSector - 1) + i;
            put32(difat, d * SectorSize + i * 4,
                  fatIndex < fatSectors ? firstFat + fatIndex : FreeSector);
        }
        put32(difat, d * SectorSize + (IdsPerSector - 1) * 4,
              d + 1 < difatSectors ? firstDifat + d + 1 : EndOfChain);
    }
    return header + stream + directory + fatBytes + difat;
}

} // namespace CompoundFile
