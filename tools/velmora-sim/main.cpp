// velmora-sim: a simulated DSD and pager unit on two pseudo-terminals, linked as COM<n> in a
// folder, so the program can run against VELMORA_COM_DIR without any hardware.
#include "CodeScript.h"
#include "LineReader.h"
#include "PseudoTerminal.h"
#include "TerminationWatch.h"
#include "ToolCommandLine.h"
#include "TransmitterSimulatorFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

void printLine(const QString& line) {
    std::fputs(line.toLocal8Bit().append('\n').constData(), stdout);
    std::fflush(stdout);
}

int fail(const QString& message, int exitCode = 1) {
    std::fprintf(stderr, "velmora-sim: %s\n", qPrintable(message));
    return exitCode;
}

std::optional<int> portNumber(const ToolCommandLine& parser, const QString& option) {
    bool isNumber = false;
    const int number = parser.value(option).toInt(&isNumber);
    if (!isNumber || number < 1)
        return std::nullopt;
    return number;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-sim"));
    // A reader of our output that goes away must not take the links down with a SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    ToolCommandLine parser(QStringLiteral("velmora-sim"),
                           QStringLiteral("Simulated DSD and pager unit on pseudo-terminals "
                                          "linked as COM<n>."));
    parser.setDescription(QStringLiteral(
        "Lines typed on standard input are sent on the DSD line, each followed by a carriage "
        "return. Every command the pager unit receives is printed. Run the program with "
        "VELMORA_COM_DIR set to the same folder and the two port numbers chosen in it."));
    parser.addOptions({
        {QStringLiteral("dsd"), QStringLiteral("Port number of the DSD line (default 1)."),
         QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("pager"), QStringLiteral("Port number of the pager unit (default 2)."),
         QStringLiteral("N"), QStringLiteral("2")},
        {QStringLiteral("dir"),
         QStringLiteral("Folder for the COM<n> links (default $VELMORA_COM_DIR, else the "
                        "current folder)."),
         QStringLiteral("FOLDER")},
        {QStringLiteral("script"),
         QStringLiteral("Send timed codes from FILE: lines \"SECONDS TEXT\", # for comments."),
         QStringLiteral("FILE")},
        {QStringLiteral("exit-after-script"),
         QStringLiteral("End one second after the script's last code.")},
        {QStringLiteral("exit-on-eof"), QStringLiteral("End when standard input ends.")},
        {QStringLiteral("ack"),
         QStringLiteral("Answer every pager command with \"Page Sent\" and a carriage return.")},
        {QStringLiteral("pager-protocol"),
         QStringLiteral("The transmitter's protocol: ca (default), tap or espa."),
         QStringLiteral("PROTOCOL"), QStringLiteral("ca")},
        {QStringLiteral("tap-password"),
         QStringLiteral("The password the TAP transmitter expects at the log-on."),
         QStringLiteral("TEXT")},
        {QStringLiteral("espa-status"),
         QStringLiteral("The ESPA paging system reports the call status of each page.")},
        {QStringLiteral("misbehave"),
         QStringLiteral("TAP or ESPA transmitter misbehaviour, repeatable: nak (every other "
                        "block), late (answers 1.5 s late), garbage (noise before answers), "
                        "hang-up (after the first page, silent for 15 s)."),
         QStringLiteral("WHAT")},
    });
    parser.addExitStatus(0, QStringLiteral("Ended by SIGINT or SIGTERM, at the end of standard "
                                           "input with --exit-on-eof, or after the script with "
                                           "--exit-after-script."));
    parser.addExitStatus(1, QStringLiteral("The folder, the pseudo-terminals or their links "
                                           "could not be made."));
    parser.addExitStatus(2, QStringLiteral("Also when a port number or the script is refused."));
    if (const auto status = parser.parse(app.arguments().mid(1)))
        return *status;

    const std::optional<int> dsdPort = portNumber(parser, QStringLiteral("dsd"));
    const std::optional<int> pagerPort = portNumber(parser, QStringLiteral("pager"));
    if (!dsdPort || !pagerPort)
        return fail(QStringLiteral("port numbers must be whole numbers of 1 or more"), 2);
    if (*dsdPort == *pagerPort)
        return fail(QStringLiteral("the DSD and the pager unit need different port numbers"), 2);
    if (parser.isSet(QStringLiteral("exit-after-script")) &&
        !parser.isSet(QStringLiteral("script")))
        return fail(QStringLiteral("--exit-after-script needs --script"), 2);

    TransmitterSimulatorFactory::Options transmitter;
    transmitter.protocol = parser.value(QStringLiteral("pager-protocol"));
    transmitter.acknowledge = parser.isSet(QStringLiteral("ack"));
    transmitter.tapPassword = parser.value(QStringLiteral("tap-password")).toLatin1();
    transmitter.espaStatus = parser.isSet(QStringLiteral("espa-status"));
    if (!TransmitterSimulatorFactory::protocols().contains(transmitter.protocol))
        return fail(QStringLiteral("--pager-protocol is one of ca, tap, espa"), 2);
    for (const QString& what : parser.values(QStringLiteral("misbehave"))) {
        if (!TransmitterSimulatorFactory::addMisbehaviour(what, transmitter.misbehaviour))
            return fail(QStringLiteral("--misbehave is one of nak, late, garbage, hang-up"), 2);
    }

    CodeScript script;
    if (parser.isSet(QStringLiteral("script")) &&
        !script.load(parser.value(QStringLiteral("script"))))
        return fail(script.errorString(), 2);

    QString folder = parser.value(QStringLiteral("dir"));
    if (folder.isEmpty())
        folder = qEnvironmentVariable("VELMORA_COM_DIR");
    if (folder.isEmpty())
        folder = QDir::currentPath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot create the folder %1").arg(folder));
    const QDir dir(QDir(folder).absolutePath());

    TerminationWatch termination([] { QCoreApplication::quit(); });
    if (!termination.isValid())
        return fail(QStringLiteral("cannot watch for termination signals"));

    PseudoTerminal dsd;
    PseudoTerminal pagerUnit;
    const QString dsdLink = dir.filePath(QStringLiteral("COM%1").arg(*dsdPort));
    const QString pagerLink = dir.filePath(QStringLiteral("COM%1").arg(*pagerPort));
    for (auto [terminal, link] : {std::pair{&dsd, dsdLink}, std::pair{&pagerUnit, pagerLink}}) {
        if (!terminal->isValid() || !terminal->linkAs(link))
            return fail(terminal->errorString());
    }
    printLine(QStringLiteral("velmora-sim: DSD on %1 (%2), pager unit on %3 (%4)")
                  .arg(dsdLink, dsd.slaveName(), pagerLink, pagerUnit.slaveName()));

    const std::unique_ptr<TransmitterSimulator> pagerSimulator =
        TransmitterSimulatorFactory::create(transmitter, pagerUnit, printLine);

    const auto sendCode = [&dsd](const QByteArray& code) {
        if (!dsd.write(code + '\r'))
            std::fprintf(stderr, "velmora-sim: DSD line full, code lost: %s\n", code.constData());
    };
    const bool exitOnEof = parser.isSet(QStringLiteral("exit-on-eof"));
    LineReader input(STDIN_FILENO, sendCode, [exitOnEof] {
        if (exitOnEof)
            QCoreApplication::quit();
    });

    if (parser.isSet(QStringLiteral("script"))) {
        const bool exitAfterScript = parser.isSet(QStringLiteral("exit-after-script"));
        // The grace second lets the program read the last code before the line goes away.
        script.play(sendCode, [exitAfterScript] {
            if (exitAfterScript)
                QTimer::singleShot(1000, QCoreApplication::instance(), &QCoreApplication::quit);
        });
    }

    return app.exec();
}
