// Proposes today as the report's period, from midnight to now.
"use strict";
(function () {
    const from = document.getElementById("from");
    const to = document.getElementById("to");
    const pad = (n) => String(n).padStart(2, "0");
    const local = (d) => d.getFullYear() + "-" + pad(d.getMonth() + 1) + "-" + pad(d.getDate()) +
        "T" + pad(d.getHours()) + ":" + pad(d.getMinutes()) + ":" + pad(d.getSeconds());
    const now = new Date();
    const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
    if (!from.value)
        from.value = local(midnight);
    if (!to.value)
        to.value = local(now);
})();
