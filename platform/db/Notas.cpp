#include "platform/db/Notas.h"

#include "platform/text/ArquivoLinhas.h"

#include <QFile>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace plat::db {

namespace {

// The workstation's file of its attachments to the server, a line "id pid momento maquina" each.
// The process notes its own as they are made and ended; the first attachment of a start takes
// the whole file as left by an earlier run, later ones only what other processes noted. A root
// shared by machines holds the others' lines too: a process number tells nothing of another
// machine, so those are left alone, and so is a line of an earlier version, which names no
// machine: it may be any machine's.
struct Registro {
    std::mutex m;
    std::set<QString> lidos;
};

// Never destroyed: a reader's attachment may still end after the program's statics went.
Registro& registro() {
    static Registro* r = new Registro;
    return *r;
}

// This machine, as its lines name it: a keyed hash of its systemd identity and its host name, so
// that the identity, meant to stay private, is not written, and that machines cloned from one
// image, which share the identity but are given names of their own, are told apart. A machine
// renamed leaves its earlier lines to the server's keepalive.
const QByteArray& maquina() {
    static const QByteArray* m = [] {
        QByteArray dados;
        QFile f(QStringLiteral("/etc/machine-id"));
        if (f.open(QIODevice::ReadOnly)) dados = f.read(256).trimmed();
        dados += '\n' + QSysInfo::machineHostName().toUtf8();
        static constexpr unsigned char kChave[] = "Calvira 16: anexos ao servidor.";
        static_assert(sizeof kChave >= crypto_generichash_KEYBYTES_MIN);
        unsigned char h[16];
        if (sodium_init() < 0 ||
            crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(dados.data()),
                               size_t(dados.size()), kChave, sizeof kChave) != 0)
            return new QByteArray("?");
        return new QByteArray(QByteArray(reinterpret_cast<const char*>(h), sizeof h).toHex());
    }();
    return *m;
}

struct Nota {
    IdentidadeAnexo anexo;
    QByteArray origem;  // the machine; empty on a line of an earlier version
    bool daqui() const { return origem == maquina(); }
};

// The file's lines, none when it is missing; no list at all when it is there but cannot be read
// (another user's on a shared root), so that no save drops what it holds.
std::optional<std::vector<Nota>> leRegistro(const QString& arquivo) {
    std::vector<Nota> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists()) return std::nullopt;
        return r;
    }
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QList<QByteArray> c = l.simplified().split(' ');
        if (c.size() != 3 && c.size() != 4) continue;
        bool ok[3] = {};
        const IdentidadeAnexo i{c[0].toLongLong(&ok[0]), c[1].toLongLong(&ok[1]),
                                c[2].toLongLong(&ok[2])};
        if (ok[0] && ok[1] && ok[2] && i.id > 0) r.push_back({i, c.value(3)});
    }
    return r;
}

// Whether another process of this machine runs under the number: one the server saw as 0 or
// less is none.
bool outroProcessoVivo(std::int64_t pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Longer than any other writer holds the file for (a read and a save of a few lines, on a
// network folder too), short beside the end's grace.
constexpr std::chrono::milliseconds kEsperaTrava{1000};

// The lock beside the file that its writers take, on every machine that shares the root, for
// the read and the save: without it, two writing at once each save what they read, and one's
// line is lost. Held while this lives; not had (`tomada` false) when another holds it past the
// wait. A file system without locks is written as before.
class Trava {
  public:
    explicit Trava(const QString& arquivo) {
        const QByteArray nome = QFile::encodeName(arquivo) + ".trava";
        constexpr int kModo = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        fd_ = ::open(nome.constData(), O_RDWR | O_CREAT | kModo, 0600);
        // Another machine's user made it: a lock needs no right to write.
        if (fd_ < 0 && errno == EACCES) fd_ = ::open(nome.constData(), O_RDONLY | kModo);
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
        const auto ate = std::chrono::steady_clock::now() + kEsperaTrava;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                tomada_ = true;
                return;
            }
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                semTravas_ = true;
                return;
            }
            if (std::chrono::steady_clock::now() >= ate) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~Trava() {
        if (fd_ >= 0) ::close(fd_);
    }
    Trava(const Trava&) = delete;
    Trava& operator=(const Trava&) = delete;
    // Whether the file may be rewritten: the lock is held, or the file system keeps none.
    bool permite() const { return tomada_ || semTravas_; }

  private:
    int fd_ = -1;
    bool tomada_ = false;
    bool semTravas_ = false;
};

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
    for (const Nota& n : leRegistro(arquivo).value_or(std::vector<Nota>{})) {
        if (!n.daqui()) continue;
        const bool deste = n.anexo.pid == ::getpid();
        if (deste ? inicio : !outroProcessoVivo(n.anexo.pid)) r.push_back(n.anexo);
    }
    return r;
}

// Takes `sai` off this machine's lines and notes `entra`. A file that cannot be written, or whose
// lock another keeps, costs only the next start's clean-up: the server's keepalive still ends
// what it kept.
void anota(const QString& arquivo, const std::vector<IdentidadeAnexo>& sai,
           const std::optional<IdentidadeAnexo>& entra) {
    if (arquivo.isEmpty()) return;
    Registro& reg = registro();
    const std::lock_guard l(reg.m);
    reg.lidos.insert(arquivo);
    const Trava trava(arquivo);
    if (!trava.permite()) return;
    std::optional<std::vector<Nota>> lidas = leRegistro(arquivo);
    if (!lidas) return;
    std::vector<Nota>& lista = *lidas;
    std::erase_if(lista, [&](const Nota& n) { return n.daqui() && contem(sai, n.anexo); });
    if (entra && entra->id > 0 && std::none_of(lista.begin(), lista.end(), [&](const Nota& n) {
            return n.daqui() && n.anexo == *entra;
        }))
        lista.push_back({*entra, maquina()});
    QByteArray dados;
    for (const Nota& n : lista)
        dados += QByteArray::number(qlonglong(n.anexo.id)) + ' ' +
                 QByteArray::number(qlonglong(n.anexo.pid)) + ' ' +
                 QByteArray::number(qlonglong(n.anexo.momento)) +
                 (n.origem.isEmpty() ? QByteArray() : ' ' + n.origem) + '\n';
    try {
        plat::text::gravaArquivo(arquivo, dados);
    } catch (const std::exception&) {
    }
}

}  // namespace plat::db
