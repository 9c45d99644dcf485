// Keeps the Live page's cards current: asks twice a second, and the server answers "not
// modified" while nothing changed. A lost connection is said plainly, so stale cards are never
// taken for live ones.
"use strict";
(function () {
    const live = document.getElementById("live");
    const lost = document.getElementById("lost");
    let tag = "";
    let busy = false;

    async function refresh() {
        if (busy)
            return;
        busy = true;
        try {
            const headers = tag ? { "If-None-Match": tag } : {};
            const response = await fetch(live.dataset.source, { headers: headers, cache: "no-store",
                                                                 credentials: "same-origin" });
            if (response.redirected || response.status === 401) {
                window.location.assign("/login");
                return;
            }
            if (response.status === 200) {
                // The server escaped every text of the home; the fragment is its own HTML.
                live.innerHTML = await response.text();
                tag = response.headers.get("ETag") || "";
            }
            lost.hidden = response.status === 200 || response.status === 304;
        } catch (error) {
            lost.hidden = false;
        } finally {
            busy = false;
        }
    }
    setInterval(refresh, 500);
})();
