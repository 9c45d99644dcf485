#include "PageTileList.h"

#include <utility>

namespace {
bool isFree(const PageTile& tile) {
    return tile.CallPointNumber().trimmed().isEmpty();
}
} // namespace

int PageTileList::FindPageTile(const QString& callPointNumber) const {
    for (int i = 0; i < Count(); ++i) {
        if (m_tiles[i].CallPointNumber() == callPointNumber)
            return i;
    }
    return -1;
}

int PageTileList::GetPageTile(const QString& callPointNumber) {
    const int found = FindPageTile(callPointNumber);
    if (found >= 0)
        return found;
    for (int i = 0; i < Count(); ++i) {
        if (isFree(m_tiles[i])) {
            // A free tile starts afresh, so nothing of the dropped call shows on the new one.
            m_tiles[i] = PageTile();
            return i;
        }
    }
    m_tiles.emplace_back();
    return Count() - 1;
}

void PageTileList::CompactPageTiles() {
    // The whole tile moves up with its call, not only its number, so its lines, its selection
    // and its last-paged time stay with the call they belong to.
    for (int i = 0; i + 1 < Count(); ++i) {
        if (isFree(m_tiles[i]))
            std::swap(m_tiles[i], m_tiles[i + 1]);
    }
    for (PageTile& tile : m_tiles) {
        if (isFree(tile))
            tile.setVisible(false);
    }
}

void PageTileList::Select(int index) {
    for (int i = 0; i < Count(); ++i)
        m_tiles[i].setSelected(i == index);
}
