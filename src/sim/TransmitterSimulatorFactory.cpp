#include "TransmitterSimulatorFactory.h"

#include "EspaPagingSystemSimulator.h"
#include "PagerProtocolChoice.h"
#include "PagerUnitSimulator.h"
#include "TapTransmitterSimulator.h"

namespace {
// Late enough to be seen, well inside every protocol's time-out.
constexpr int LateAnswerMs = 1500;
// Longer than a log-on or a select gives up after, so the program sees the silence.
constexpr int HangUpMs = 15000;
} // namespace

QStringList TransmitterSimulatorFactory::protocols() {
    return {QStringLiteral("ca"), QStringLiteral("tap"), QStringLiteral("espa")};
}

TransmitterSimulatorFactory::Options
TransmitterSimulatorFactory::forChoice(const PagerProtocolChoice& choice) {
    Options options;
    options.protocol = protocols().value(choice.protocol());
    options.tapPassword = choice.option(PagerProtocolChoice::TapPassword).toLatin1();
    options.espaStatus = true;
    return options;
}

bool TransmitterSimulatorFactory::addMisbehaviour(const QString& name,
                                                  TransmitterSimulator::Misbehaviour& into) {
    if (name == QLatin1String("nak"))
        into.nakEveryOther = true;
    else if (name == QLatin1String("late"))
        into.answerDelayMs = LateAnswerMs;
    else if (name == QLatin1String("garbage"))
        into.garbage = true;
    else if (name == QLatin1String("hang-up"))
        into.hangUpMs = HangUpMs;
    else
        return false;
    return true;
}

std::unique_ptr<TransmitterSimulator>
TransmitterSimulatorFactory::create(const Options& options, PseudoTerminal& line,
                                    TransmitterSimulator::Output output) {
    if (options.protocol == QLatin1String("ca"))
        return std::make_unique<PagerUnitSimulator>(line, options.acknowledge, std::move(output));
    if (options.protocol == QLatin1String("tap"))
        return std::make_unique<TapTransmitterSimulator>(line, options.tapPassword,
                                                         options.misbehaviour, std::move(output));
    if (options.protocol == QLatin1String("espa"))
        return std::make_unique<EspaPagingSystemSimulator>(line, options.espaStatus,
                                                           options.misbehaviour, std::move(output));
    return nullptr;
}
