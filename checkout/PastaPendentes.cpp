#include "checkout/PastaPendentes.h"

#include "platform/text/ArquivoLinhas.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pendentes {

namespace {

constexpr int kAbre = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

Tipo TipoDoStat(const struct stat& st) {
    if (st.st_uid != ::geteuid()) return Tipo::Outro;
    if (S_ISDIR(st.st_mode)) return Tipo::Pasta;
    if (S_ISREG(st.st_mode) && st.st_size <= kMaiorEntrada) return Tipo::Arquivo;
    return Tipo::Outro;
}

// The descriptor of what stands at `caminho`, when it is a file or folder of our own: a device
// is never opened (opening one may act on it), a link never followed, a FIFO never waited on.
// What the descriptor shows is what counts: the name may have changed since the lstat.
class Aberta {
  public:
    explicit Aberta(const QString& caminho) {
        const QByteArray nome = QFile::encodeName(caminho);
        struct stat st {};
        if (::lstat(nome.constData(), &st) != 0) {
            tipo_ = errno == ENOENT ? Tipo::Ausente : Tipo::Outro;
            return;
        }
        tipo_ = TipoDoStat(st);
        if (tipo_ == Tipo::Outro) return;
        fd_ = ::open(nome.constData(), kAbre | (tipo_ == Tipo::Pasta ? O_DIRECTORY : 0));
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
            tipo_ = errno == ENOENT ? Tipo::Ausente : Tipo::Outro;
            return;
        }
        tipo_ = TipoDoStat(st);
    }
    ~Aberta() {
        if (fd_ >= 0) ::close(fd_);
    }
    Aberta(const Aberta&) = delete;
    Aberta& operator=(const Aberta&) = delete;
    Tipo tipo() const { return tipo_; }
    int fd() const { return fd_; }

  private:
    Tipo tipo_ = Tipo::Ausente;
    int fd_ = -1;
};

}  // namespace

Tipo TipoDe(const QString& caminho) {
    return Aberta(caminho).tipo();
}

Tipo Le(const QString& caminho, QByteArray& dados) {
    dados.clear();
    const Aberta a(caminho);
    if (a.tipo() != Tipo::Arquivo) return a.tipo();
    // One byte past the cap tells a file that grew since its fstat.
    QByteArray lidos(kMaiorEntrada + 1, Qt::Uninitialized);
    qint64 feito = 0;
    while (feito < lidos.size()) {
        const ssize_t n = ::read(a.fd(), lidos.data() + feito, size_t(lidos.size() - feito));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return Tipo::Outro;
        }
        feito += n;
    }
    if (feito > kMaiorEntrada) return Tipo::Outro;
    lidos.truncate(feito);
    dados = lidos;
    return Tipo::Arquivo;
}

bool Existe(const QString& caminho) {
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 || errno != ENOENT;
}

QString PoeDeLado(const QString& caminho, const QString& como) {
    const QString base = caminho + u'.' + como + u'-' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString destino = base;
    for (int i = 2; Existe(destino); ++i) destino = base + u'-' + QString::number(i);
    const Aberta a(caminho);
    if (a.tipo() == Tipo::Arquivo || a.tipo() == Tipo::Pasta)
        ::fchmod(a.fd(), a.tipo() == Tipo::Pasta ? 0700 : 0600);
    // rename acts on the name itself: a link moves as a link.
    if (::rename(QFile::encodeName(caminho).constData(), QFile::encodeName(destino).constData()) !=
        0)
        plat::text::falhaGravacao(destino, errno);
    return destino;
}

}  // namespace pendentes
