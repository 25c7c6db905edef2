#include "platform/print/Interno.h"

#include "platform/ui/Aplicacao.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace plat::print {

using namespace interno;

namespace {

namespace ui = plat::ui;

// One port's queue. Its thread takes the jobs in order and runs while there is one; the job in
// hand is `atual`, with the descriptor the window's first try left open.
struct FilaDaPorta {
    QString caminho;
    std::mutex trava;
    std::condition_variable aviso;
    std::deque<TrabalhoPorta> fila;
    bool ativa = false;
    struct Atual {
        TrabalhoPorta trabalho;
        int fd = -1;
        Andamento andamento;
    };
    std::optional<Atual> atual;
    enum class Resposta { Nenhuma, DeNovo, Desiste, Fim } resposta = Resposta::Nenhuma;
};

struct Filas {
    std::mutex trava;
    std::condition_variable aviso;  // a queue's thread ended
    // By the device a path names, so that two names of one printer are one queue.
    std::map<QString, std::shared_ptr<FilaDaPorta>> porDispositivo;
    int ativas = 0;
    std::function<bool(const QString&, const QString&)> oferta;
    // What the window's thread must still run: told in order, and at the end whatever is left.
    std::deque<std::function<void()>> entregas;
};

// A device by its number, a file by its inode, whatever link or name leads to it; a path not
// there yet by its absolute form.
QString chaveDoDispositivo(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return QStringLiteral("caminho:") + QFileInfo(caminho).absoluteFilePath();
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("dispositivo:%1").arg(quint64(st.st_rdev));
    return QStringLiteral("arquivo:%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

Filas& filas_() {
    static Filas f;
    return f;
}

void drenaEntregas() {
    Filas& f = filas_();
    for (;;) {
        std::function<void()> e;
        {
            std::lock_guard<std::mutex> g(f.trava);
            if (f.entregas.empty()) return;
            e = std::move(f.entregas.front());
            f.entregas.pop_front();
        }
        ui::Guarda(e);
    }
}

void naJanela(std::function<void()> e) {
    {
        std::lock_guard<std::mutex> g(filas_().trava);
        filas_().entregas.push_back(std::move(e));
    }
    QMetaObject::invokeMethod(qApp, &drenaEntregas, Qt::QueuedConnection);
}

void conclui(const TrabalhoPorta& t, bool impresso) {
    if (t.feito) naJanela([feito = t.feito, impresso] { feito(impresso); });
}

// Asks on the window's thread and waits for the answer, or for the end. A box the end closes
// answers nothing: the job stays for the next start.
FilaDaPorta::Resposta pergunta(FilaDaPorta& q, const QString& nome, const QString& causa) {
    {
        std::lock_guard<std::mutex> g(q.trava);
        q.resposta = FilaDaPorta::Resposta::Nenhuma;
    }
    QMetaObject::invokeMethod(
        qApp,
        [&q, nome, causa] {
            Filas& fs = filas_();
            std::function<bool(const QString&, const QString&)> oferta;
            {
                std::lock_guard<std::mutex> g(fs.trava);
                oferta = fs.oferta;
            }
            bool deNovo = false;
            if (oferta && !parando) ui::Guarda([&] { deNovo = oferta(nome, causa); });
            const auto r = parando || ui::ProgramaEncerrando() ? FilaDaPorta::Resposta::Fim
                           : deNovo                            ? FilaDaPorta::Resposta::DeNovo
                                                               : FilaDaPorta::Resposta::Desiste;
            std::lock_guard<std::mutex> g(q.trava);
            q.resposta = r;
            q.aviso.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> g(q.trava);
    q.aviso.wait(g, [&] { return q.resposta != FilaDaPorta::Resposta::Nenhuma || parando; });
    return parando ? FilaDaPorta::Resposta::Fim : q.resposta;
}

// The job in hand, to its end: written whole, given up, or cut by the program's end.
void escreveTrabalho(FilaDaPorta& q, FilaDaPorta::Atual& a) {
    const QByteArray& bytes = a.trabalho.bytes;
    for (;;) {
        const auto resto = bytes.size() - a.andamento.feitos;
        const auto teto = Relogio::now() + kPrazoPorta +
                          tempoDoTrabalho(resto, linhasDe(bytes.mid(a.andamento.feitos)),
                                          kBytesPorSegundoPorta, kTempoPorLinhaPorta);
        a.andamento.ultimo = Relogio::now();
        if (a.fd < 0) a.fd = abrePorta(q.caminho, a.andamento.feitos > 0);
        if (a.fd < 0) {
            a.andamento.fim = Andamento::Sistema;
            a.andamento.erro = erroSistema(q.caminho);
        } else {
            escreveNoPrazo(a.fd, bytes, q.caminho, kPrazoPorta, teto, a.andamento);
        }
        if (a.andamento.fim == Andamento::Feito) {
            const bool fechou = ::close(a.fd) == 0;
            a.fd = -1;
            if (fechou) return conclui(a.trabalho, true);
            a.andamento.fim = Andamento::Sistema;
            a.andamento.erro = erroSistema(q.caminho);
        }
        const auto r = a.andamento.fim == Andamento::Fim
                           ? FilaDaPorta::Resposta::Fim
                           : pergunta(q, a.trabalho.nome, a.andamento.erro);
        // A port that refused a write is opened again for what it has not taken; one that was
        // only slow keeps what it holds.
        if (r == FilaDaPorta::Resposta::DeNovo && a.andamento.fim == Andamento::Sistema &&
            a.fd >= 0) {
            ::close(a.fd);
            a.fd = -1;
        }
        if (r == FilaDaPorta::Resposta::DeNovo) continue;
        if (a.fd >= 0) largaEFecha(a.fd);
        a.fd = -1;
        if (r == FilaDaPorta::Resposta::Desiste) conclui(a.trabalho, false);
        return;
    }
}

void trabalha(std::shared_ptr<FilaDaPorta> q) {
    for (;;) {
        FilaDaPorta::Atual a;
        {
            std::lock_guard<std::mutex> g(q->trava);
            if (q->atual) {
                a = std::move(*q->atual);
                q->atual.reset();
            } else if (!q->fila.empty() && !parando) {
                a.trabalho = std::move(q->fila.front());
                q->fila.pop_front();
            } else {
                if (parando) q->fila.clear();
                q->ativa = false;
                break;
            }
        }
        escreveTrabalho(*q, a);
    }
    Filas& f = filas_();
    std::lock_guard<std::mutex> g(f.trava);
    --f.ativas;
    f.aviso.notify_all();
}

}  // namespace

void entregaNaPorta(const QString& caminho, TrabalhoPorta trabalho) {
    Filas& f = filas_();
    std::shared_ptr<FilaDaPorta> q;
    {
        std::lock_guard<std::mutex> g(f.trava);
        auto& p = f.porDispositivo[chaveDoDispositivo(caminho)];
        if (!p) {
            p = std::make_shared<FilaDaPorta>();
            p->caminho = caminho;
        }
        q = p;
    }
    std::unique_lock<std::mutex> g(q->trava);
    if (q->ativa) {
        q->fila.push_back(std::move(trabalho));
        return;
    }
    // An idle port takes what it can at once, without a wait; a port that is not there is told
    // to the caller at once. The queue opens the device by the path it was last given: a number
    // the system gave a device that is gone may come back for another.
    q->caminho = caminho;
    FilaDaPorta::Atual a;
    a.fd = abrePorta(caminho, false);
    if (a.fd < 0) throw ErroImpressao(erroSistema(caminho).toStdString());
    a.trabalho = std::move(trabalho);
    const QByteArray& bytes = a.trabalho.bytes;
    while (a.andamento.feitos < bytes.size()) {
        const ssize_t n = ::write(
            a.fd, bytes.constData() + a.andamento.feitos,
            static_cast<size_t>(std::min<qsizetype>(kBloco, bytes.size() - a.andamento.feitos)));
        if (n > 0) {
            a.andamento.feitos += n;
            a.andamento.ultimaEscrita = n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // full, or refused: the queue's thread tells which
        }
    }
    // Closed here only once the device took the last byte: a USB printer's driver would kill
    // the block still in flight.
    if (a.andamento.feitos == bytes.size() && modoDe(a.fd).resta(a.fd) == 0) {
        const int fd = a.fd;
        g.unlock();
        if (::close(fd) != 0) throw ErroImpressao(erroSistema(caminho).toStdString());
        if (a.trabalho.feito) a.trabalho.feito(true);
        return;
    }
    q->atual = std::move(a);
    q->ativa = true;
    {
        std::lock_guard<std::mutex> gf(f.trava);
        ++f.ativas;
    }
    std::thread(trabalha, q).detach();
}

void defineOferta(std::function<bool(const QString& nome, const QString& causa)> oferta) {
    std::lock_guard<std::mutex> g(filas_().trava);
    filas_().oferta = std::move(oferta);
}

bool filasOciosas() {
    Filas& f = filas_();
    std::lock_guard<std::mutex> g(f.trava);
    return f.ativas == 0 && f.entregas.empty();
}

void encerraFilas() {
    Filas& f = filas_();
    parando = true;
    const uint64_t um = 1;
    [[maybe_unused]] const auto n = ::write(avisoParada(), &um, sizeof um);
    {
        std::lock_guard<std::mutex> g(f.trava);
        for (auto& [chave, q] : f.porDispositivo) {
            std::lock_guard<std::mutex> gq(q->trava);
            q->aviso.notify_all();
        }
    }
    {
        // Each thread stops within a slice of its wait; the bound only guards against a system
        // call that does not return.
        std::unique_lock<std::mutex> g(f.trava);
        f.aviso.wait_for(g, std::chrono::seconds(2), [&] { return f.ativas == 0; });
    }
    drenaEntregas();
    uint64_t lido = 0;
    [[maybe_unused]] const auto m = ::read(avisoParada(), &lido, sizeof lido);
    std::lock_guard<std::mutex> g(f.trava);
    if (f.ativas == 0) parando = false;
}

}  // namespace plat::print
