#include "checkout/VendasPendentes.h"

#include "checkout/ApuraPendentes.h"
#include "checkout/EntradasPendentes.h"
#include "checkout/PastaPendentes.h"
#include "foundation/UnitLogon.h"
#include "platform/db/LeituraEmFundo.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <utility>

// The part that reads the database for the entries left, prints what stands and tells the rest;
// the files are EntradasPendentes', the decision ApuraPendentes'.

namespace {

// Each output handed over in order, struck off once it came out or the cashier gave it up,
// whatever order its printers finish in (a port's queue tells on the window's thread). The
// program's end strikes off nothing: what it cut prints at the next start, once. Whatever else
// fails is told and the output given up, as one the cashier gave up.
void ImprimeSaidas(const VendaPendente& v, std::vector<std::exception_ptr>& falhas) {
    const qint64 n = pendentes::Chave(v);
    if (v.saidas.isEmpty()) {
        try {
            pendentes::Remove(n);
        } catch (...) {
            falhas.push_back(std::current_exception());
        }
        return;
    }
    // A file that cannot be saved is told once for the sale: the next strike-offs meet the same
    // file. Into `falhas` while this runs, in a box of its own afterwards.
    struct Riscos {
        bool falhou = false;
        std::vector<std::exception_ptr>* falhas = nullptr;
    };
    const auto riscos = std::make_shared<Riscos>();
    riscos->falhas = &falhas;
    for (const SaidaPendente& s : v.saidas) {
        RetornoImpressao r;
        r.nome = s.nome;
        r.feito = [n, indice = s.indice, riscos](bool) {
            try {
                pendentes::Risca(n, indice);
            } catch (...) {
                if (std::exchange(riscos->falhou, true)) return;
                if (riscos->falhas)
                    riscos->falhas->push_back(std::current_exception());
                else
                    plat::ui::Guarda([e = std::current_exception()] { std::rethrow_exception(e); });
            }
        };
        BufferImpressao b;
        b.tamanhoFonte = s.tamanhoFonte;
        for (const QString& l : s.linhas) b.adiciona(l);
        bool entregue = false;
        plat::ui::Guarda([&] {
            entregue = ImprimeOuOferece(s.nome, [&] {
                if (s.slot) {
                    OpcoesImpressao o = OpcoesDe(s.chamador);
                    o.retorno = r;
                    ImprimeTexto(b, *s.slot, o);
                } else {
                    Imprime(b, s.chamador, false, r);
                }
            });
        });
        // A box the end closed answered nothing: the output stays for the next start.
        if (!entregue && !plat::ui::ProgramaEncerrando()) r.feito(false);
    }
    riscos->falhas = nullptr;
}

void ContaFalhas(const std::vector<std::exception_ptr>& falhas) {
    for (const std::exception_ptr& f : falhas)
        plat::ui::Guarda([&f] { std::rethrow_exception(f); });
}

// The rows the entry's key finds: a sale's FATURA rows by its number; a launch's item, one row
// when it stands.
QVector<FaturaLida> LinhasDaEntrada(plat::db::Conexao& c, const VendaPendente& v) {
    if (!v.lancamento) return FaturasDaVenda(c, v.numVenda);
    QVector<FaturaLida> r;
    for (size_t i = 0; i < c.executa(SqlItemLancado, {v.lancamento}).linhas().size(); ++i)
        r << FaturaLida{};
    return r;
}

VendasPendentes* unica = nullptr;

}  // namespace

QString NomeVendaPendente(const VendaPendente& v) {
    if (v.lancamento) return QStringLiteral("%1 da comanda %2").arg(v.item, v.mesas.value(0));
    QString nome = TextoVenda(v.numVenda);
    if (v.senha) nome += QStringLiteral(" (senha %1)").arg(*v.senha);
    if (!v.mesas.isEmpty()) nome += QStringLiteral(" (comanda %1)").arg(v.mesas.first());
    return nome;
}

std::optional<bool> LancamentoGravado(plat::db::Conexao& c, int id) {
    return c.apura(SqlItemLancado, {id});
}

RegistroVenda::~RegistroVenda() {
    deixa();
}

void RegistroVenda::antesDoCommit(const VendaPendente& v, const MarcaVenda& marca) {
    VendaPendente nova = v;
    nova.marca = marca;
    for (int i = 0; i < nova.saidas.size(); ++i) nova.saidas[i].indice = i;
    QString arquivo;
    try {
        if (venda_) pendentes::Remove(pendentes::Chave(*venda_));
        arquivo = pendentes::Salva(nova);
    } catch (const std::exception& e) {
        throw VendaRecusada(MsgSaidasNaoGuardadas + QStringLiteral("\n\n") +
                            QString::fromUtf8(e.what()));
    }
    const qint64 chave = pendentes::Chave(nova);
    pendentes::Registra(chave, arquivo, int(nova.saidas.size()), {});
    VendasPendentes& s = VendasPendentes::instancia();
    if (venda_) s.emMaos_.remove(pendentes::Chave(*venda_));
    venda_ = nova;
    s.emMaos_.insert(chave);
    s.deste_.insert(chave);
    s.banco_ = marca.banco;
}

std::optional<int> RegistroVenda::numVenda() const {
    if (!venda_) return std::nullopt;
    return venda_->numVenda;
}

void RegistroVenda::descarta() {
    if (!venda_) return;
    const qint64 n = pendentes::Chave(*venda_);
    plat::ui::IgnoraFalha("an entry left behind is settled later, and told as not written",
                          [n] { pendentes::Remove(n); });
    VendasPendentes& s = VendasPendentes::instancia();
    s.emMaos_.remove(n);
    s.deste_.remove(n);
    venda_.reset();
}

void RegistroVenda::imprime(std::vector<std::exception_ptr>& falhas) {
    if (!venda_) return;
    const VendaPendente v = *venda_;
    VendasPendentes& s = VendasPendentes::instancia();
    s.deste_.remove(pendentes::Chave(v));
    ImprimeSaidas(v, falhas);
    s.emMaos_.remove(pendentes::Chave(v));
    venda_.reset();
    // What its save put aside is told after its outputs, not left for the next start.
    for (const QString& aviso : pendentes::TomaAvisos())
        falhas.push_back(std::make_exception_ptr(std::runtime_error(aviso.toStdString())));
}

void RegistroVenda::deixa() {
    if (!venda_) return;
    VendasPendentes& s = VendasPendentes::instancia();
    pendentes::Solta(pendentes::Chave(*venda_));
    s.emMaos_.remove(pendentes::Chave(*venda_));
    venda_.reset();
    s.vigia();
}

// What the read of the entries found: per entry, the FATURA rows of its number, or nothing read
// (of another database, or the server lost before it).
struct VendasPendentes::Lidas {
    QVector<pendentes::Lido> entradas;
    QString banco;
    QVector<std::optional<QVector<FaturaLida>>> faturas;
    bool interrompida = false;
};

VendasPendentes::VendasPendentes(QObject* pai) : QObject(pai) {
    espera_ = new QTimer(this);
    espera_->setInterval(500);
    connect(espera_, &QTimer::timeout, this, &VendasPendentes::confere);
}

VendasPendentes::~VendasPendentes() = default;

VendasPendentes& VendasPendentes::instancia() {
    if (!unica) unica = new VendasPendentes(QCoreApplication::instance());
    return *unica;
}

void VendasPendentes::encerra() {
    delete unica;
    unica = nullptr;
}

void VendasPendentes::vigia() {
    if (!espera_->isActive()) espera_->start();
}

void VendasPendentes::confere() {
    if (resolvendo_ || plat::ui::ProgramaEncerrando() || !LogonAtivo()) return;
    if (lendo_) return largaSeParada();
    // Not over a message: what it asks or tells comes first.
    if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
    // Once the window's connection is made again, its old attachment is gone from the server:
    // no commit of it is still to come.
    if (!Logon().disponivel()) return;
    plat::ui::Guarda([this] { leEmFundo({}); });
}

void VendasPendentes::largaSeParada() {
    const plat::db::Opcoes& op = Logon().opcoes();
    if (!lendo_ || inicioLeitura_.elapsed() < op.limiteRespostaSegundos * 1000 + op.esperaRedeMs)
        return;
    // A reader held past its bound (an attach the server never completes) is left to end by
    // itself, its answer dropped; the watch makes another.
    leitura_.reset();
    lendo_ = false;
    vigia();
}

bool VendasPendentes::desteBanco(const VendaPendente& v) const {
    return !v.marca || banco_.isEmpty() || v.marca->banco == banco_;
}

bool VendasPendentes::leEmFundo(const std::function<void(const QHash<int, bool>&)>& depois) {
    if (resolvendo_ || lendo_) return false;
    QStringList avisos;
    try {
        pendentes::Arruma(avisos);
    } catch (...) {
        // Told once; the next doubt or start tries again.
        espera_->stop();
        throw;
    }
    auto lidas = std::make_shared<Lidas>();
    for (const pendentes::Lido& l : pendentes::Entradas())
        if (livre(l.venda)) lidas->entradas << l;
    if (lidas->entradas.isEmpty()) {
        const QHash<int, bool> feitas = aplica(*lidas, avisos);
        if (depois) depois(feitas);
        return true;
    }
    if (!leitura_ || leituraBanco_ != Logon().opcoes().banco) {
        leitura_ = std::make_unique<plat::db::LeituraEmFundo>(Logon().opcoes());
        leituraBanco_ = Logon().opcoes().banco;
    }
    lendo_ = true;
    inicioLeitura_.start();
    const bool lendo = leitura_->le(
        [lidas](plat::db::Conexao& c) {
            lidas->banco = NomeDoBanco(c);
            for (const pendentes::Lido& l : lidas->entradas) {
                const VendaPendente& v = l.venda;
                if (v.marca && v.marca->banco != lidas->banco) {
                    lidas->faturas << std::nullopt;
                    continue;
                }
                try {
                    lidas->faturas << LinhasDaEntrada(c, v);
                } catch (const std::exception&) {
                    // The server away: the rest waits with it.
                    lidas->interrompida = true;
                    break;
                }
            }
            return plat::db::Resultado{};
        },
        [this, lidas, avisos, depois](const plat::db::LeituraEmFundo::Resposta& r) {
            lendo_ = false;
            if (r.falha) lidas->interrompida = true;
            plat::ui::Guarda([&] {
                const QHash<int, bool> feitas = aplica(*lidas, avisos);
                if (depois) depois(feitas);
            });
        });
    if (!lendo) lendo_ = false;
    return lendo;
}

QHash<int, bool> VendasPendentes::aplica(const Lidas& lidas, QStringList avisos) {
    const bool antes = resolvendo_;
    resolvendo_ = true;
    if (!lidas.banco.isEmpty()) banco_ = lidas.banco;
    QVector<std::pair<pendentes::Lido, DestinoPendente>> apuradas;
    for (int i = 0; i < lidas.faturas.size(); ++i) {
        const pendentes::Lido& l = lidas.entradas[i];
        // Settled meanwhile: by an action, or by an answer that came under a box of this one.
        if (!livre(l.venda) || tomadas_.contains(l.arquivo) || !pendentes::Existe(l.arquivo))
            continue;
        apuradas.append({l, DestinoDaEntrada(l.venda, lidas.faturas[i])});
        tomadas_.insert(l.arquivo);
    }
    const auto fim = qScopeGuard([this, antes, &apuradas] {
        resolvendo_ = antes;
        for (const auto& a : apuradas) tomadas_.remove(a.first.arquivo);
    });
    QHash<int, bool> feitas;
    QStringList ditas;
    std::vector<std::exception_ptr> falhas;
    for (const DestinoPendente destino : kOrdemDosDestinos)
        for (const auto& [l, d] : apuradas) {
            if (d != destino) continue;
            const VendaPendente& v = l.venda;
            const qint64 chave = pendentes::Chave(v);
            const bool deste = deste_.contains(chave);
            deste_.remove(chave);
            if (!v.lancamento && d != DestinoPendente::OutroBanco) {
                feitas.insert(v.numVenda, d == DestinoPendente::Gravada);
                emit resolvida(v.numVenda, d == DestinoPendente::Gravada);
            }
            if (d == DestinoPendente::Gravada) {
                pendentes::Registra(chave, l.arquivo, l.saidas, l.feitas);
                ImprimeSaidas(v, falhas);
            }
            QString como;
            if (!VaiDeLado(d, &como)) {
                ditas << PalavrasDaEntrada(v, d, deste);
                continue;
            }
            // Nothing of it prints: a person looks at what it held, where it went.
            try {
                ditas << PalavrasDaEntrada(v, d, deste, pendentes::PoeDeLado(l.arquivo, como));
            } catch (...) {
                falhas.push_back(std::current_exception());
            }
        }
    ContaFalhas(falhas);
    if (lidas.interrompida) {
        vigia();
    } else {
        espera_->stop();
        // Its attachment is given back once nothing waits; not from inside its own answer.
        QTimer::singleShot(0, this, [this] {
            if (!resolvendo_ && !lendo_ && !espera_->isActive()) leitura_.reset();
        });
    }
    // One box for all: a start that finds many tells them once. What was not written goes only
    // once told, so that an end under the box tells it again at the next start.
    const QStringList tudo = avisos + ditas;
    if (!tudo.isEmpty()) plat::ui::ShowMessage(tudo.join(u'\n'));
    std::vector<std::exception_ptr> naoApagadas;
    for (const auto& [l, d] : apuradas) {
        if (d != DestinoPendente::NaoGravada) continue;
        try {
            pendentes::Apaga(l.arquivo);
        } catch (...) {
            naoApagadas.push_back(std::current_exception());
        }
    }
    ContaFalhas(naoApagadas);
    return feitas;
}

QHash<int, bool> VendasPendentes::resolve() {
    struct Espera {
        bool respondida = false;
        QHash<int, bool> feitas;
    };
    auto espera = std::make_shared<Espera>();
    if (!leEmFundo([espera](const QHash<int, bool>& f) {
            espera->feitas = f;
            espera->respondida = true;
        }))
        return {};
    // The window's events go on meanwhile. Past the bound of the reader's attach and call the
    // start goes on without it: its answer is settled whenever it comes.
    const plat::db::Opcoes& op = Logon().opcoes();
    QDeadlineTimer limite(std::chrono::seconds(op.limiteRespostaSegundos) +
                          std::chrono::milliseconds(op.esperaRedeMs));
    QTimer acorda;
    acorda.start(100);
    while (!espera->respondida && !plat::ui::ProgramaEncerrando() && !limite.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!espera->respondida) largaSeParada();
    return espera->feitas;
}

std::optional<bool> VendasPendentes::confereAgora(int numVenda) {
    const auto antes = deixada(numVenda);
    QHash<int, bool> feitas;
    if (!resolvendo_) {
        QStringList avisos;
        pendentes::Arruma(avisos);
        Lidas lidas;
        for (const pendentes::Lido& l : pendentes::Entradas())
            if (livre(l.venda)) lidas.entradas << l;
        try {
            lidas.banco = NomeDoBanco(Logon());
            for (const pendentes::Lido& l : lidas.entradas) {
                const VendaPendente& v = l.venda;
                if (v.marca && v.marca->banco != lidas.banco) {
                    lidas.faturas << std::nullopt;
                    continue;
                }
                // By the window's connection, whose earlier attachment is ended first.
                const std::optional<bool> gravada = v.lancamento
                                                        ? LancamentoGravado(Logon(), v.lancamento)
                                                        : VendaGravada(Logon(), v.numVenda);
                if (!gravada) {
                    lidas.interrompida = true;
                    break;
                }
                lidas.faturas << (*gravada ? LinhasDaEntrada(Logon(), v) : QVector<FaturaLida>());
            }
        } catch (const std::exception&) {
            // A refused attachment settles nothing: the sale waits, as while the server is away.
            lidas.interrompida = true;
        }
        feitas = aplica(lidas, avisos);
    }
    if (feitas.contains(numVenda)) return feitas.value(numVenda);
    if (antes && deixada(numVenda))
        plat::ui::ShowMessage(MsgVendaIncerta(NomeVendaPendente(*antes)));
    return std::nullopt;
}

bool VendasPendentes::livre(const VendaPendente& v) const {
    return !emMaos_.contains(pendentes::Chave(v)) && !pendentes::Ativada(pendentes::Chave(v));
}

std::optional<VendaPendente> VendasPendentes::deixada(int numVenda) const {
    for (const pendentes::Lido& l : pendentes::Entradas())
        if (!l.venda.lancamento && l.venda.numVenda == numVenda && livre(l.venda) &&
            desteBanco(l.venda))
            return l.venda;
    return std::nullopt;
}

std::optional<VendaPendente> VendasPendentes::daComanda(const QString& mesa) const {
    for (const pendentes::Lido& l : pendentes::Entradas())
        if (!l.venda.lancamento && livre(l.venda) && desteBanco(l.venda) &&
            l.venda.mesas.contains(mesa.trimmed()))
            return l.venda;
    return std::nullopt;
}

void VendasPendentes::lancamentoApurado(int id, bool gravado) {
    VendaPendente chave;
    chave.lancamento = id;
    if (!livre(chave)) return;
    for (const pendentes::Lido& l : pendentes::Entradas()) {
        if (pendentes::Chave(l.venda) != pendentes::Chave(chave) || tomadas_.contains(l.arquivo))
            continue;
        deste_.remove(pendentes::Chave(chave));
        std::vector<std::exception_ptr> falhas;
        if (gravado) {
            pendentes::Registra(pendentes::Chave(chave), l.arquivo, l.saidas, l.feitas);
            ImprimeSaidas(l.venda, falhas);
        } else {
            try {
                pendentes::Apaga(l.arquivo);
            } catch (...) {
                falhas.push_back(std::current_exception());
            }
        }
        return ContaFalhas(falhas);
    }
}
