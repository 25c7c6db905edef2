#include "platform/text/ArquivoLinhas.h"

#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace plat::text {

QString resolveNome(const QString& pasta, const QString& nome) {
    QDir dir(pasta);
    const QString direto = dir.filePath(nome);
    if (QFileInfo::exists(direto)) return direto;
    // A settings file that is not there is looked for at every read: the folder is read as the
    // system gives it, and only an entry whose name matches is looked at. Of two spellings, the
    // first in code order is taken.
    DIR* d = ::opendir(QFile::encodeName(dir.path()).constData());
    if (!d) return direto;
    QString achado;
    while (const dirent* e = ::readdir(d)) {
        const QString n = QFile::decodeName(e->d_name);
        if (n.compare(nome, Qt::CaseInsensitive) != 0 || (!achado.isEmpty() && n >= achado))
            continue;
        if (QFileInfo(dir.filePath(n)).isFile()) achado = n;
    }
    ::closedir(d);
    return achado.isEmpty() ? direto : dir.filePath(achado);
}

QStringList leLinhas(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString texto = deCp1252(f.readAll());
    QStringList linhas;
    QString atual;
    bool aberta = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'\r' || c == u'\n') {
            linhas.append(atual);
            atual.clear();
            aberta = false;
            if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') ++i;
        } else {
            atual.append(c);
            aberta = true;
        }
    }
    if (aberta) linhas.append(atual);
    return linhas;
}

namespace {

QByteArray emLinhas(const QStringList& linhas) {
    QByteArray dados;
    for (const QString& l : linhas) {
        dados.append(paraCp1252(l));
        dados.append("\r\n");
    }
    return dados;
}

// What a disk writes whole.
constexpr qint64 kSetor = 512;

// A short write is written on: only a failure stops it.
bool escreveNoInicio(int fd, const QByteArray& dados) {
    for (qint64 feito = 0; feito < dados.size();) {
        const ssize_t n = ::pwrite(fd, dados.constData() + feito, dados.size() - feito, feito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        feito += n;
    }
    return true;
}

// The file in a scratch folder that its writer holds.
constexpr char kTrava[] = ".trava";
// Where the file system keeps no locks, how long what a killed writer left stays: far longer than
// any write takes.
constexpr time_t kIdadeSobra = 24 * 60 * 60;
// A new scratch name is tried again when a clean-up took the one just made.
constexpr int kTentativas = 8;

enum class Trava { Tomada, Ocupada, SemTravas };

Trava tomaTrava(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Trava::Tomada;
        if (errno != EINTR) return errno == EWOULDBLOCK ? Trava::Ocupada : Trava::SemTravas;
    }
}

bool mesmoArquivo(int fd, const QByteArray& caminho) {
    struct stat aberto {};
    struct stat nome {};
    return ::fstat(fd, &aberto) == 0 && ::lstat(caminho.constData(), &nome) == 0 &&
           aberto.st_dev == nome.st_dev && aberto.st_ino == nome.st_ino;
}

// Holds `fd`, just made as `caminho`, for its writer. A clean-up may have met the name before the
// lock was taken: false when it holds the file or has removed it.
bool segura(int fd, const QByteArray& caminho) {
    return tomaTrava(fd) != Trava::Ocupada && mesmoArquivo(fd, caminho);
}

// What mkstemp and mkdtemp put in place of XXXXXX.
bool seisLetras(const char* s) {
    for (int i = 0; i < 6; ++i)
        if (!((s[i] >= 'a' && s[i] <= 'z') || (s[i] >= 'A' && s[i] <= 'Z') ||
              (s[i] >= '0' && s[i] <= '9')))
            return false;
    return s[6] == '\0';
}

// Removes what earlier writers left in `pasta` as `prefixo` and six characters and no writer
// holds: folders, held by their lock file, or the user's own files, held themselves. A lock is
// taken before the removal, so that a writer meeting it finds its name gone and makes another.
void removeSobras(const QByteArray& pasta, const QByteArray& prefixo, bool pastas) {
    DIR* d = ::opendir(pasta.constData());
    if (!d) return;
    std::vector<QByteArray> nomes;
    while (const dirent* e = ::readdir(d))
        if (std::strncmp(e->d_name, prefixo.constData(), size_t(prefixo.size())) == 0 &&
            std::strlen(e->d_name) == size_t(prefixo.size()) + 6 &&
            seisLetras(e->d_name + prefixo.size()))
            nomes.emplace_back(e->d_name);
    ::closedir(d);
    for (const QByteArray& nome : nomes) {
        const QByteArray caminho = pasta + '/' + nome;
        struct stat st {};
        if (::lstat(caminho.constData(), &st) != 0 ||
            (pastas ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()))
            continue;
        const QByteArray trava = pastas ? caminho + '/' + kTrava : caminho;
        const int fd = ::open(trava.constData(),
                              O_RDWR | O_CLOEXEC | O_NOFOLLOW | (pastas ? O_CREAT : 0), 0600);
        if (fd < 0) continue;
        const Trava t = tomaTrava(fd);
        const bool velha = std::time(nullptr) - st.st_mtime > kIdadeSobra;
        if (t == Trava::Tomada ? mesmoArquivo(fd, trava) : t == Trava::SemTravas && velha) {
            if (pastas)
                QDir(QFile::decodeName(caminho)).removeRecursively();
            else
                ::unlink(caminho.constData());
        }
        ::close(fd);
    }
}

}  // namespace

PastaRascunho::~PastaRascunho() {
    if (trava_ < 0) return;
    QDir(caminho_).removeRecursively();
    ::close(trava_);
}

bool PastaRascunho::cria(const QString& pasta, const QString& prefixo) {
    const QByteArray dir = QFile::encodeName(pasta);
    const QByteArray inicio = QFile::encodeName(prefixo);
    removeSobras(dir, inicio, true);
    for (int i = 0; i < kTentativas; ++i) {
        QByteArray modelo = dir + '/' + inicio + "XXXXXX";
        if (!::mkdtemp(modelo.data())) return false;
        const QByteArray trava = modelo + '/' + kTrava;
        const int fd = ::open(trava.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != ENOENT) {
            const int erro = errno;
            ::rmdir(modelo.constData());
            errno = erro;
            return false;
        }
        if (fd >= 0 && segura(fd, trava)) {
            caminho_ = QFile::decodeName(modelo);
            trava_ = fd;
            return true;
        }
        if (fd >= 0) ::close(fd);
    }
    errno = EBUSY;
    return false;
}

void gravaLinhas(const QString& caminho, const QStringList& linhas, Pasta pasta) {
    gravaArquivo(caminho, emLinhas(linhas), pasta);
}

void regravaLinhas(const QString& caminho, const QStringList& linhas) {
    const QByteArray dados = emLinhas(linhas);
    const QByteArray nome = QFile::encodeName(caminho);
    const int fd = ::open(nome.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // In place only over exactly the bytes the file has: nothing to allocate, so nothing runs
    // out, and no length to change, which the system could keep apart from the bytes. A file
    // that cannot be made the program's own (another user's, on a shared root) or written where
    // it is goes the whole save's way, which needs only the folder.
    const bool noLugar = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         st.st_size <= kSetor && dados.size() == st.st_size &&
                         ((st.st_mode & 0777) == 0600 || ::fchmod(fd, 0600) == 0) &&
                         escreveNoInicio(fd, dados);
    if (fd >= 0) ::close(fd);
    if (!noLugar) gravaArquivo(caminho, dados);
}

void gravaArquivo(const QString& caminho, const QByteArray& dados, Pasta pasta) {
    // A folder that cannot be made says why (a read-only disk), not that it is missing.
    if (pasta == Pasta::Cria && !criaPastaPrivada(QFileInfo(caminho).absolutePath()))
        falhaGravacao(caminho, errno);
    // A link stands for the file it names: that file is replaced and the link kept.
    const QFileInfo fi(caminho);
    const QString destino = fi.isSymLink() && fi.exists() ? fi.canonicalFilePath() : caminho;
    const QByteArray nome = QFile::encodeName(destino);
    // Beside the file, so that the rename stays on its disk; mkostemp makes it 0600.
    const QFileInfo local(destino);
    const QByteArray pastaDestino = QFile::encodeName(local.path());
    const QByteArray prefixo = '.' + QFile::encodeName(local.fileName()) + ".gravando-";
    removeSobras(pastaDestino, prefixo, false);
    QByteArray temporario;
    int fd = -1;
    for (int i = 0; fd < 0; ++i) {
        if (i == kTentativas) falhaGravacao(caminho, EBUSY);
        temporario = pastaDestino + '/' + prefixo + "XXXXXX";
        fd = ::mkostemp(temporario.data(), O_CLOEXEC);
        if (fd < 0) falhaGravacao(caminho, errno);
        if (segura(fd, temporario)) break;
        ::close(fd);
        fd = -1;
    }
    int erro = 0;
    for (qsizetype feito = 0; feito < dados.size() && erro == 0;) {
        const ssize_t n = ::write(fd, dados.constData() + feito, size_t(dados.size() - feito));
        if (n > 0)
            feito += n;
        else if (n < 0 && errno != EINTR)
            erro = errno;
    }
    if (erro == 0 && ::fsync(fd) != 0) erro = errno;
    // Put in place while still held: the close frees it, and a clean-up could take it meanwhile.
    if (erro == 0 && ::rename(temporario.constData(), nome.constData()) != 0) erro = errno;
    // A file that is a mount point of its own is never replaced; on a read-only mount (a file
    // bound so for protection) that is the reason to tell, not that it is busy.
    struct statvfs montagem {};
    if (erro == EBUSY && ::statvfs(nome.constData(), &montagem) == 0 &&
        (montagem.f_flag & ST_RDONLY))
        erro = EROFS;
    if (erro != 0) ::unlink(temporario.constData());
    if (::close(fd) != 0 && erro == 0) erro = errno;
    if (erro != 0) falhaGravacao(caminho, erro);
}

bool criaPastaPrivada(const QString& pasta) {
    const QString limpa = QDir::cleanPath(QDir(pasta).absolutePath());
    if (QFileInfo(limpa).isDir()) return true;
    const QString pai = QFileInfo(limpa).path();
    if (pai != limpa && !criaPastaPrivada(pai)) return false;
    return ::mkdir(QFile::encodeName(limpa).constData(), 0700) == 0 || errno == EEXIST;
}

void falhaGravacao(const QString& caminho, int erro) {
    throw std::runtime_error(QStringLiteral("não foi possível gravar %1: %2")
                                 .arg(caminho, motivoSistema(erro))
                                 .toStdString());
}

QString motivoSistema(int erro) {
    switch (erro) {
        case ENOENT:
            return QStringLiteral("arquivo ou pasta inexistente");
        case ENOTDIR:
            return QStringLiteral("um nome do caminho não é uma pasta");
        case EISDIR:
            return QStringLiteral("o nome é de uma pasta");
        case EACCES:
            return QStringLiteral("permissão negada");
        case EPERM:
            return QStringLiteral("operação não permitida");
        case EEXIST:
            return QStringLiteral("o nome já existe");
        case ENOSPC:
            return QStringLiteral("não há espaço no disco");
        case EDQUOT:
            return QStringLiteral("a cota de disco se esgotou");
        case EFBIG:
            return QStringLiteral("arquivo grande demais");
        case EROFS:
            return QStringLiteral("sistema de arquivos somente para leitura");
        case EIO:
            return QStringLiteral("erro de entrada e saída no dispositivo");
        case ENXIO:
            return QStringLiteral("dispositivo ou endereço inexistente");
        case ENODEV:
            return QStringLiteral("dispositivo inexistente");
        case EBUSY:
            return QStringLiteral("dispositivo ou recurso ocupado");
        case ETXTBSY:
            return QStringLiteral("arquivo em uso");
        case ENAMETOOLONG:
            return QStringLiteral("nome longo demais");
        case ELOOP:
            return QStringLiteral("atalhos demais no caminho");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("arquivos abertos demais");
        case ENOMEM:
            return QStringLiteral("memória insuficiente");
        case EXDEV:
            return QStringLiteral("o destino está em outro disco");
        case EMLINK:
            return QStringLiteral("ligações demais");
        case EOPNOTSUPP:
            return QStringLiteral("operação não suportada");
        case ENOSYS:
            return QStringLiteral("função não suportada pelo sistema");
        case EINVAL:
            return QStringLiteral("argumento inválido");
        case EPIPE:
            return QStringLiteral("o outro lado fechou a conexão");
        case EAGAIN:
            return QStringLiteral("recurso temporariamente indisponível");
        case EINTR:
            return QStringLiteral("chamada interrompida");
        case EBADF:
            return QStringLiteral("descritor de arquivo inválido");
        case ESTALE:
            return QStringLiteral("o arquivo de rede não vale mais");
        case ETIMEDOUT:
            return QStringLiteral("tempo esgotado");
        default:
            return QStringLiteral("erro %1 do sistema").arg(erro);
    }
}

}  // namespace plat::text
