/*
 * Serves a one-file FUSE mount from two threads. The session thread runs the handlers: a write
 * leaves its block in emVoo_ and wakes the printer thread, which moves it to recebido_ at the set
 * pace, then frees the place and notifies the stored poll. The test's own thread changes the pace
 * and the faults and reads the results. What the three share is guarded by trava_, and aviso_
 * wakes the printer for a new block, a new pace or the end.
 */
#include "tests/support/ImpressoraUsb.h"

#define FUSE_USE_VERSION 34
#include <fuse_lowlevel.h>

#include <QFile>

#include <linux/lp.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

namespace teste {

namespace {
// The USB printer driver's block: one write submits at most this much.
constexpr qsizetype kBloco = 8192;
// The root of the mount has inode 1 (FUSE_ROOT_ID), so the file takes the next one.
constexpr fuse_ino_t kArquivo = 2;
constexpr char kNome[] = "lp0";

// The size stays zero whatever was written: the file keeps no contents, as a device has none.
struct stat atributos(fuse_ino_t ino) {
    struct stat st {};
    st.st_ino = ino;
    st.st_mode = ino == FUSE_ROOT_ID ? S_IFDIR | 0700 : S_IFREG | 0600;
    st.st_nlink = ino == FUSE_ROOT_ID ? 2 : 1;
    return st;
}
}  // namespace

// Nested so that it reaches the private state, and static because libfuse calls plain function
// pointers. Each path through a handler must reply to its request exactly once, as the reply also
// frees it.
struct ImpressoraUsb::Handlers {
    static ImpressoraUsb& de(fuse_req_t req) {
        return *static_cast<ImpressoraUsb*>(fuse_req_userdata(req));
    }
    static void lookup(fuse_req_t req, fuse_ino_t pai, const char* nome) {
        if (pai != FUSE_ROOT_ID || std::strcmp(nome, kNome) != 0) {
            fuse_reply_err(req, ENOENT);
            return;
        }
        // The zeroed timeouts keep the kernel from caching the name or its attributes, so it asks
        // again each time.
        fuse_entry_param e{};
        e.ino = kArquivo;
        e.attr = atributos(kArquivo);
        fuse_reply_entry(req, &e);
    }
    // An open that may create (the program's, for a path outside /dev) of the file that is
    // there opens it.
    static void create(fuse_req_t req, fuse_ino_t pai, const char* nome, mode_t,
                       fuse_file_info* fi) {
        if (pai != FUSE_ROOT_ID || std::strcmp(nome, kNome) != 0) {
            fuse_reply_err(req, EACCES);
            return;
        }
        // On false the error reply was already sent by abre(); on true the request is still
        // unanswered and the reply below is due.
        if (!abre(req, fi)) return;
        fuse_entry_param e{};
        e.ino = kArquivo;
        e.attr = atributos(kArquivo);
        fuse_reply_create(req, &e, fi);
    }
    static void getattr(fuse_req_t req, fuse_ino_t ino, fuse_file_info*) {
        const struct stat st = atributos(ino);
        fuse_reply_attr(req, &st, 0);
    }
    // An open that truncates comes as a size change first: there is nothing to truncate.
    static void setattr(fuse_req_t req, fuse_ino_t ino, struct stat*, int, fuse_file_info*) {
        const struct stat st = atributos(ino);
        fuse_reply_attr(req, &st, 0);
    }
    // Every write reaches the handler, and the file has no position, as a device.
    static bool abre(fuse_req_t req, fuse_file_info* fi) {
        ImpressoraUsb& p = de(req);
        {
            std::lock_guard<std::mutex> g(p.trava_);
            if (p.desligada_) {
                fuse_reply_err(req, ENODEV);
                return false;
            }
            // Tests and marks in one step. A refused second open finds the flag already true and
            // leaves it so, still held for the first descriptor.
            if (std::exchange(p.aberto_, true)) {
                fuse_reply_err(req, EBUSY);
                return false;
            }
        }
        // Direct I/O takes writes past the page cache, which would otherwise accept data by itself
        // and hide the short counts and EAGAIN from the writer.
        fi->direct_io = 1;
        fi->nonseekable = 1;
        return true;
    }
    static void open(fuse_req_t req, fuse_ino_t, fuse_file_info* fi) {
        if (abre(req, fi)) fuse_reply_open(req, fi);
    }
    static void write(fuse_req_t req, fuse_ino_t, const char* buf, size_t n, off_t,
                      fuse_file_info*) {
        ImpressoraUsb& p = de(req);
        std::lock_guard<std::mutex> g(p.trava_);
        // Both faults come before the check for a block in flight, and ENODEV wins over EIO when
        // both are on.
        if (p.recusa_ || p.desligada_) {
            fuse_reply_err(req, p.desligada_ ? ENODEV : EIO);
            return;
        }
        if (!p.emVoo_.isEmpty()) {
            fuse_reply_err(req, EAGAIN);
            return;
        }
        // A longer write is cut, not refused: of 20000 bytes, 8192 are taken and 8192 is the
        // answer, so the writer must offer the other 11808 again once poll tells of room.
        const qsizetype bloco = std::min<qsizetype>(qsizetype(n), kBloco);
        p.emVoo_ = QByteArray(buf, bloco);
        p.tomados_ = 0;
        p.maiorBloco_ = std::max(p.maiorBloco_, bloco);
        p.aviso_.notify_all();
        fuse_reply_write(req, size_t(bloco));
    }
    // The close kills the block in flight: what the printer had not taken of it is lost.
    static void larga(fuse_req_t req) {
        ImpressoraUsb& p = de(req);
        {
            std::lock_guard<std::mutex> g(p.trava_);
            // With a block of 8192 of which 3000 were taken, 5192 are counted as lost. A close
            // brings flush and then release; the second finds no block and adds nothing.
            p.largados_ += p.emVoo_.size() - p.tomados_;
            p.emVoo_.clear();
            p.tomados_ = 0;
            p.aberto_ = false;
        }
        // Error 0 is the success reply of a request that returns no data.
        fuse_reply_err(req, 0);
    }
    static void flush(fuse_req_t req, fuse_ino_t, fuse_file_info*) { larga(req); }
    static void release(fuse_req_t req, fuse_ino_t, fuse_file_info*) { larga(req); }
    static void ioctl(fuse_req_t req, fuse_ino_t, int cmd, void*, fuse_file_info*, unsigned,
                      const void*, size_t, size_t) {
        ImpressoraUsb& p = de(req);
        int erro = 0;
        {
            std::lock_guard<std::mutex> g(p.trava_);
            erro = p.erroEstado_;
        }
        fuse_reply_err(req, cmd == LPGETSTATUS && erro ? erro : ENOTTY);
    }
    static void poll(fuse_req_t req, fuse_ino_t, fuse_file_info*, fuse_pollhandle* ph) {
        ImpressoraUsb& p = de(req);
        unsigned eventos = 0;
        {
            std::lock_guard<std::mutex> g(p.trava_);
            // The kernel hands a handle over when it wants to be told of a change later. The
            // handle belongs to this object from then on, and since only the latest is kept, the
            // one before is destroyed first.
            if (ph) {
                if (p.aguarda_) fuse_pollhandle_destroy(p.aguarda_);
                p.aguarda_ = ph;
            }
            // Room depends only on the block in flight: with recusa_ on, poll still reports room
            // and the failure shows at the write. After desliga(true) there is room and a hang-up
            // at once.
            if (p.emVoo_.isEmpty()) eventos = POLLOUT | POLLWRNORM;
            if (p.desligada_) eventos |= POLLHUP;
        }
        fuse_reply_poll(req, eventos);
    }
};

// Each failure returns with erro_ set and pronto_ false, before any thread starts. A failed mount
// also clears sessao_, so that the destructor skips the session.
ImpressoraUsb::ImpressoraUsb(int bytesPorSegundo) : ritmo_(bytesPorSegundo) {
    if (!dir_.isValid()) {
        erro_ = QStringLiteral("sem pasta temporária para a montagem");
        return;
    }
    ponto_ = dir_.path();
    caminho_ = ponto_ + QStringLiteral("/") + QString::fromLatin1(kNome);
    fuse_lowlevel_ops ops{};
    ops.lookup = Handlers::lookup;
    ops.getattr = Handlers::getattr;
    ops.setattr = Handlers::setattr;
    ops.open = Handlers::open;
    ops.create = Handlers::create;
    ops.write = Handlers::write;
    ops.flush = Handlers::flush;
    ops.release = Handlers::release;
    ops.poll = Handlers::poll;
    ops.ioctl = Handlers::ioctl;
    char nome[] = "impressora-usb";
    char* argv[] = {nome, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    // The last argument is the user data that Handlers::de() turns back into this object.
    sessao_ = fuse_session_new(&args, &ops, sizeof ops, this);
    if (!sessao_) {
        erro_ = QStringLiteral("fuse_session_new falhou");
        return;
    }
    if (fuse_session_mount(sessao_, QFile::encodeName(ponto_).constData()) != 0) {
        erro_ = QStringLiteral(
                    "não foi possível montar o FUSE em %1 (é preciso /dev/fuse e "
                    "permissão de montar)")
                    .arg(ponto_);
        fuse_session_destroy(sessao_);
        sessao_ = nullptr;
        return;
    }
    laco_ = std::thread([this] { fuse_session_loop(sessao_); });
    impressora_ = std::thread([this] { imprime(); });
    pronto_ = true;
}

// The printer thread is joined first because it may still notify a poll through the session. Exit
// and unmount then make the session loop return, so it can be joined; only after that, with no
// thread left to use them, are the poll handle and the session destroyed.
ImpressoraUsb::~ImpressoraUsb() {
    {
        std::lock_guard<std::mutex> g(trava_);
        fim_ = true;
    }
    aviso_.notify_all();
    if (impressora_.joinable()) impressora_.join();
    if (sessao_) {
        fuse_session_exit(sessao_);
        fuse_session_unmount(sessao_);
        if (laco_.joinable()) laco_.join();
        if (aguarda_) fuse_pollhandle_destroy(aguarda_);
        fuse_session_destroy(sessao_);
    }
}

void ImpressoraUsb::defineRitmo(int bytesPorSegundo) {
    std::lock_guard<std::mutex> g(trava_);
    ritmo_ = bytesPorSegundo;
    // A printer stopped at pace zero sleeps with no time limit, so it must be woken to see the new
    // pace.
    aviso_.notify_all();
}

void ImpressoraUsb::recusa(bool sim) {
    std::lock_guard<std::mutex> g(trava_);
    recusa_ = sim;
}

// Under trava_: the poll waiting for room is told to look again.
void ImpressoraUsb::avisaQueCabe() {
    // A handle serves for one notification: it is dropped here, and the next poll brings a new
    // one.
    if (!aguarda_) return;
    fuse_lowlevel_notify_poll(aguarda_);
    fuse_pollhandle_destroy(aguarda_);
    aguarda_ = nullptr;
}

// Plugging in again only clears the flag: the descriptor opened before still counts as open until
// it is closed. Pulling out notifies the poll so that it looks again and finds the hang-up.
void ImpressoraUsb::desliga(bool sim) {
    std::lock_guard<std::mutex> g(trava_);
    desligada_ = sim;
    if (!sim) return;
    largados_ += emVoo_.size() - tomados_;
    emVoo_.clear();
    tomados_ = 0;
    avisaQueCabe();
}

void ImpressoraUsb::falhaNoEstado(int erro) {
    std::lock_guard<std::mutex> g(trava_);
    erroEstado_ = erro;
}

QByteArray ImpressoraUsb::recebido() const {
    std::lock_guard<std::mutex> g(trava_);
    return recebido_;
}

qsizetype ImpressoraUsb::largados() const {
    std::lock_guard<std::mutex> g(trava_);
    return largados_;
}

qsizetype ImpressoraUsb::maiorBloco() const {
    std::lock_guard<std::mutex> g(trava_);
    return maiorBloco_;
}

// Takes the block in flight at the printer's pace, paced by the clock so that a late wake-up on
// a loaded machine catches up; the time with no block or no pace earns no credit. The block
// completes, and a waiting poll is told, once all of it was taken.
void ImpressoraUsb::imprime() {
    using Relogio = std::chrono::steady_clock;
    // Held for the whole loop except inside the waits, which are what let the handlers and the
    // test in.
    std::unique_lock<std::mutex> g(trava_);
    auto inicio = Relogio::now();
    long long feitos = 0;
    while (!fim_) {
        if (emVoo_.isEmpty() || ritmo_ <= 0) {
            aviso_.wait(g, [this] { return fim_ || (!emVoo_.isEmpty() && ritmo_ > 0); });
            inicio = Relogio::now();
            feitos = 0;
            continue;
        }
        // The block may have been dropped, or the pace set to zero, during this wait, so both are
        // checked again before any byte is taken.
        aviso_.wait_for(g, std::chrono::milliseconds(5));
        if (emVoo_.isEmpty() || ritmo_ <= 0) continue;
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - inicio).count();
        // At 1000 bytes a second, 50 ms after the start with 5 bytes already taken, 45 are due. At
        // 100 a second, 5 ms give 0 by integer division, and the loop waits on until a whole byte
        // is due.
        const long long devidos = ms * ritmo_ / 1000 - feitos;
        // Never more than the rest of the block. Time beyond it is not carried over, as the next
        // turn finds no block and restarts the clock.
        const qsizetype toma = qsizetype(std::min<long long>(devidos, emVoo_.size() - tomados_));
        if (toma <= 0) continue;
        recebido_ += emVoo_.mid(tomados_, toma);
        tomados_ += toma;
        feitos += toma;
        if (tomados_ < emVoo_.size()) continue;
        emVoo_.clear();
        tomados_ = 0;
        avisaQueCabe();
    }
}

}  // namespace teste
