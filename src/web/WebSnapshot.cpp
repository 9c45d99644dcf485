#include "WebSnapshot.h"

#include "PagingEngine.h"

#include <algorithm>

int WebSnapshot::activeCalls() const {
    return int(std::count_if(calls.begin(), calls.end(), [](const Call& c) { return !c.closed; }));
}

WebSnapshot WebSnapshot::take(const PagingEngine& engine) {
    WebSnapshot snapshot;
    snapshot.taken = engine.wallTime();
    const PageTileList& tiles = engine.tiles();
    for (int i = 0; i < tiles.Count(); ++i) {
        const PageTile& tile = tiles.Item(i);
        if (!tile.Visible() || tile.CallPointNumber().isEmpty())
            continue;
        snapshot.calls.push_back({tile.CallPointNumber(), tile.Message(), tile.SubMessage(),
                                  tile.LastPagedLine(), tile.RunningTimeLine(),
                                  tile.DatePageClosed().isValid()});
    }
    snapshot.dsdLine = {engine.dsdLineOpen(), engine.dsdLineState()};
    snapshot.pagerLine = {engine.pagerLineOpen(), engine.pagerLineState()};
    snapshot.callLogWritten = engine.callLogWritten();
    snapshot.callLogState = engine.callLogState();
    snapshot.pagesSent = engine.pagerUnit().PagesSent();
    snapshot.pagesNotSent = engine.pagerUnit().PagesNotSent();
    snapshot.secondsSinceLastCode = engine.secondsSinceLastCode();
    snapshot.alarm = engine.alarmBanner();
    return snapshot;
}
