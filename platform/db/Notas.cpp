#include "platform/db/Notas.h"

#include "platform/text/ArquivoLinhas.h"

#include <QFile>
#include <QSysInfo>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <set>

namespace plat::db {

namespace {

// The workstation's file of its attachments to the server, a line "id pid momento maquina" each.
// The process notes its own as they are made and ended; the first attachment of a start takes
// the whole file as left by an earlier run, later ones only what other processes noted. A root
// shared by machines holds the others' lines too: a process number tells nothing of another
// machine, so those are left alone.
struct Registro {
    std::mutex m;
    std::set<QString> lidos;
};

Registro& registro() {
    static Registro r;
    return r;
}

// This machine, as its lines name it: its systemd identity, or its host name where it has none.
const QByteArray& maquina() {
    static const QByteArray m = [] {
        QByteArray id;
        QFile f(QStringLiteral("/etc/machine-id"));
        if (f.open(QIODevice::ReadOnly)) id = f.readAll().trimmed();
        if (id.isEmpty()) id = QSysInfo::machineHostName().toUtf8();
        id.replace(' ', '_');
        return id.isEmpty() ? QByteArray("?") : id;
    }();
    return m;
}

struct Nota {
    IdentidadeAnexo anexo;
    QByteArray origem;  // the machine
    bool daqui() const { return origem == maquina(); }
};

std::vector<Nota> leRegistro(const QString& arquivo) {
    std::vector<Nota> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QList<QByteArray> c = l.simplified().split(' ');
        // A line of an earlier version, without its machine, is this one's.
        if (c.size() != 3 && c.size() != 4) continue;
        bool ok[3] = {};
        const IdentidadeAnexo i{c[0].toLongLong(&ok[0]), c[1].toLongLong(&ok[1]),
                                c[2].toLongLong(&ok[2])};
        if (ok[0] && ok[1] && ok[2] && i.id > 0) r.push_back({i, c.size() == 4 ? c[3] : maquina()});
    }
    return r;
}

// Whether another process of this machine runs under the number: one the server saw as 0 or
// less is none.
bool outroProcessoVivo(std::int64_t pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// What earlier runs of this machine left: at the start, every entry of a process that is gone and
// those of this number (an earlier run's, the number taken again); later, only those of processes
// gone since. A copy still running on the same root keeps its own.
std::vector<IdentidadeAnexo> deixados(const QString& arquivo) {
    if (arquivo.isEmpty()) return {};
    Registro& reg = registro();
    const std::lock_guard l(reg.m);
    const bool inicio = !reg.lidos.count(arquivo);
    std::vector<IdentidadeAnexo> r;
    for (const Nota& n : leRegistro(arquivo)) {
        if (!n.daqui()) continue;
        const bool deste = n.anexo.pid == ::getpid();
        if (deste ? inicio : !outroProcessoVivo(n.anexo.pid)) r.push_back(n.anexo);
    }
    return r;
}

// Takes `sai` off this machine's lines and notes `entra`. A file that cannot be written costs
// only the next start's clean-up: the server's keepalive still ends what it kept.
void anota(const QString& arquivo, const std::vector<IdentidadeAnexo>& sai,
           const std::optional<IdentidadeAnexo>& entra) {
    if (arquivo.isEmpty()) return;
    Registro& reg = registro();
    const std::lock_guard l(reg.m);
    reg.lidos.insert(arquivo);
    std::vector<Nota> lista = leRegistro(arquivo);
    std::erase_if(lista, [&](const Nota& n) { return n.daqui() && contem(sai, n.anexo); });
    if (entra && entra->id > 0 && std::none_of(lista.begin(), lista.end(), [&](const Nota& n) {
            return n.daqui() && n.anexo == *entra;
        }))
        lista.push_back({*entra, maquina()});
    QByteArray dados;
    for (const Nota& n : lista)
        dados += QByteArray::number(qlonglong(n.anexo.id)) + ' ' +
                 QByteArray::number(qlonglong(n.anexo.pid)) + ' ' +
                 QByteArray::number(qlonglong(n.anexo.momento)) + ' ' + n.origem + '\n';
    try {
        plat::text::gravaArquivo(arquivo, dados);
    } catch (const std::exception&) {
    }
}

}  // namespace plat::db
