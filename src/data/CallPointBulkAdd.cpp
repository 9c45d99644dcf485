#include "CallPointBulkAdd.h"

#include "CallPointNumbering.h"
#include "clsCallpoints.h"

bool CallPointBulkAdd::fitsNumbering(const Request& request) {
    if (request.count <= 0)
        return true;
    const int last = request.firstNumber + request.count - 1;
    return request.firstNumber >= CallPointNumbering::Lowest && last <= CallPointNumbering::Highest;
}

void CallPointBulkAdd::run(clsCallpoints& callPoints, const Request& request) {
    if (request.count <= 0 || !fitsNumbering(request))
        return;
    bool renamed = false;
    for (int i = 0; i < request.count; ++i) {
        const int number = request.firstNumber + i;
        const QString name = request.baseName + " " + QString::number(request.firstRoom + i);
        const int index = callPoints.IndexOfCallPointNumber(CallPointNumbering::fourDigits(number));
        if (index < 0) {
            callPoints.Add(QString::number(number), name, false, -1);
        } else if (request.overwrite) {
            callPoints.Items(index).setDisplayName(name);
            renamed = true;
        }
    }
    // A rename answered with Yes must not wait for a Save that may never come.
    if (renamed)
        callPoints.Save();
}
