#include "platform/ui/Aplicacao.h"

#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>

namespace plat::ui {

namespace {

// Read from a descriptor by the main loop, never by a handler: blocked in every thread, the
// signals reach no library's handler and interrupt no thread's system call.
int canal = -1;
std::function<void()> aoFechar;

sigset_t sinaisDeFim() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

// A program started from here (the calculator, the spreadsheet's viewer) gets them back.
void LiberaNoFilho() {
    const sigset_t s = sinaisDeFim();
    ::pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}

}  // namespace

void ReservaSinaisDeFim() {
    [[maybe_unused]] static const int noFilho = ::pthread_atfork(nullptr, nullptr, LiberaNoFilho);
    const sigset_t s = sinaisDeFim();
    ::pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

bool CarregaTraducoesQt() {
    static QTranslator* traducao = nullptr;
    if (traducao) return true;
    auto* t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_pt_BR"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    traducao = t;
    return true;
}

void EncerraComSigterm(std::function<void()> fecha) {
    aoFechar = std::move(fecha);
    if (canal >= 0) return;
    ReservaSinaisDeFim();
    const sigset_t s = sinaisDeFim();
    canal = ::signalfd(-1, &s, SFD_NONBLOCK | SFD_CLOEXEC);
    if (canal < 0) return;
    auto* aviso = new QSocketNotifier(canal, QSocketNotifier::Read, qApp);
    QObject::connect(aviso, &QSocketNotifier::activated, qApp, [] {
        signalfd_siginfo info;
        while (::read(canal, &info, sizeof info) == sizeof info) {
        }
        EncerraPrograma();
        if (aoFechar) Guarda(aoFechar);
    });
}

int AvisoDeFim() {
    return canal;
}

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicacao::notify(QObject* destino, QEvent* evento) {
    bool tratado = false;
    Guarda([&] { tratado = QApplication::notify(destino, evento); });
    return tratado;
}

}  // namespace plat::ui
