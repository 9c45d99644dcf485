#pragma once

#include "PageTile.h"

#include <vector>

// The main window's tiles, in screen order from the top. A tile whose call point number is empty
// is free for the next call.
class PageTileList {
public:
    int Count() const { return static_cast<int>(m_tiles.size()); }
    PageTile& Item(int index) { return m_tiles.at(index); }
    const PageTile& Item(int index) const { return m_tiles.at(index); }

    // The index of the tile showing that call point number, or -1.
    int FindPageTile(const QString& callPointNumber) const;
    // The call's tile; otherwise the first free tile, made new; otherwise a new tile at the end.
    int GetPageTile(const QString& callPointNumber);
    // Moves the tiles up over the free ones left by dropped calls, and hides the free ones.
    void CompactPageTiles();
    // Makes the tile the selected one; every other tile is unselected.
    void Select(int index);

private:
    std::vector<PageTile> m_tiles;
};
