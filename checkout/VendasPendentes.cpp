#include "checkout/VendasPendentes.h"

#include "checkout/Venda.h"
#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

const QString kArquivo = QStringLiteral("VendasPendentes.json");

// The callers an output may have, by a name of their own: the file outlives the enumeration.
const std::pair<Chamador, const char*> kChamadores[] = {
    {Chamador::CozinhaBalcao, "cozinha do balcao"},
    {Chamador::CupomBalcao, "cupom do balcao"},
    {Chamador::Conta, "conta"},
};

[[noreturn]] void Ilegivel(const QString& motivo) {
    throw std::runtime_error((QStringLiteral("nao foi possivel ler ") + CaminhoVendasPendentes() +
                              QStringLiteral(": ") + motivo)
                                 .toStdString());
}

QJsonObject ParaJson(const VendaPendente& v) {
    QJsonObject o;
    o[QStringLiteral("venda")] = v.numVenda;
    o[QStringLiteral("total")] = v.total;
    if (v.senha) o[QStringLiteral("senha")] = *v.senha;
    if (!v.mesas.isEmpty()) o[QStringLiteral("comandas")] = QJsonArray::fromStringList(v.mesas);
    QJsonArray saidas;
    for (int i = 0; i < v.saidas.size(); ++i) {
        const SaidaPendente& s = v.saidas[i];
        QJsonObject j;
        j[QStringLiteral("posicao")] = s.posicao >= 0 ? s.posicao : i;
        j[QStringLiteral("nome")] = s.nome;
        for (const auto& [chamador, nome] : kChamadores)
            if (chamador == s.chamador) j[QStringLiteral("chamador")] = QString::fromLatin1(nome);
        if (s.slot) j[QStringLiteral("impressora")] = int(*s.slot);
        j[QStringLiteral("fonte")] = s.tamanhoFonte;
        j[QStringLiteral("linhas")] = QJsonArray::fromStringList(s.linhas);
        saidas.append(j);
    }
    o[QStringLiteral("saidas")] = saidas;
    return o;
}

QStringList Textos(const QJsonValue& v) {
    if (!v.isArray()) Ilegivel(QStringLiteral("conteudo invalido"));
    QStringList l;
    for (const QJsonValue& t : v.toArray()) {
        if (!t.isString()) Ilegivel(QStringLiteral("conteudo invalido"));
        l << t.toString();
    }
    return l;
}

VendaPendente DeJson(const QJsonObject& o) {
    VendaPendente v;
    if (!o.value(QStringLiteral("venda")).isDouble() ||
        !o.value(QStringLiteral("saidas")).isArray())
        Ilegivel(QStringLiteral("conteudo invalido"));
    v.numVenda = o.value(QStringLiteral("venda")).toInt();
    v.total = o.value(QStringLiteral("total")).toDouble();
    if (o.contains(QStringLiteral("senha"))) v.senha = o.value(QStringLiteral("senha")).toInt();
    if (o.contains(QStringLiteral("comandas")))
        v.mesas = Textos(o.value(QStringLiteral("comandas")));
    for (const QJsonValue& js : o.value(QStringLiteral("saidas")).toArray()) {
        const QJsonObject j = js.toObject();
        SaidaPendente s;
        s.nome = j.value(QStringLiteral("nome")).toString();
        bool conhecido = false;
        for (const auto& [chamador, nome] : kChamadores)
            if (j.value(QStringLiteral("chamador")).toString() == QLatin1String(nome)) {
                s.chamador = chamador;
                conhecido = true;
            }
        if (!conhecido) Ilegivel(QStringLiteral("conteudo invalido"));
        if (j.contains(QStringLiteral("impressora"))) {
            const int slot = j.value(QStringLiteral("impressora")).toInt(-1);
            if (slot < ImpressoraConferencia || slot > ImpressoraCozinha4)
                Ilegivel(QStringLiteral("conteudo invalido"));
            s.slot = SlotImpressora(slot);
        }
        s.tamanhoFonte = j.value(QStringLiteral("fonte")).toInt(7);
        s.linhas = Textos(j.value(QStringLiteral("linhas")));
        s.posicao = j.value(QStringLiteral("posicao")).toInt(int(v.saidas.size()));
        v.saidas << s;
    }
    return v;
}

void Grava(const QVector<VendaPendente>& lista) {
    QJsonArray vendas;
    for (const VendaPendente& v : lista) vendas.append(ParaJson(v));
    plat::text::gravaArquivo(CaminhoVendasPendentes(),
                             QJsonDocument(QJsonObject{{QStringLiteral("vendas"), vendas}})
                                 .toJson(QJsonDocument::Indented));
}

// The entry of the sale with only `resto` left to print; with nothing left it goes.
void Deixa(int numVenda, const QVector<SaidaPendente>& resto) {
    QVector<VendaPendente> lista = LeVendasPendentes();
    for (int i = 0; i < lista.size(); ++i) {
        if (lista[i].numVenda != numVenda) continue;
        if (resto.isEmpty())
            lista.removeAt(i);
        else
            lista[i].saidas = resto;
        return Grava(lista);
    }
}

}  // namespace

void RiscaSaida(int numVenda, int indice) {
    QVector<VendaPendente> lista = LeVendasPendentes();
    for (VendaPendente& v : lista) {
        if (v.numVenda != numVenda) continue;
        QVector<SaidaPendente> resto = v.saidas;
        resto.removeIf([&](const SaidaPendente& s) { return s.posicao == indice; });
        if (resto.size() != v.saidas.size()) Deixa(numVenda, resto);
        return;
    }
}

namespace {

// The outputs handed to a printer or a port's queue and not done yet, by sale: a settle meanwhile
// leaves the sale to them.
QHash<int, QSet<int>>& NaFila() {
    static QHash<int, QSet<int>> h;
    return h;
}

bool SaidasNaFila(int numVenda) {
    return NaFila().contains(numVenda);
}

// Each output handed over in order, struck off on the window's thread once it came out or the
// cashier gave it up, whatever order its printers finish in. The program's end strikes off
// nothing: what it cut prints at the next start, once. Whatever else fails is told and the output
// given up, as one the cashier gave up.
void ImprimeSaidas(const VendaPendente& v, std::vector<std::exception_ptr>& falhas) {
    const int n = v.numVenda;
    if (v.saidas.isEmpty()) {
        try {
            Deixa(n, {});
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
    const auto solta = [n](int posicao) {
        auto i = NaFila().find(n);
        if (i == NaFila().end()) return;
        i->remove(posicao);
        if (i->isEmpty()) NaFila().erase(i);
    };
    for (int i = 0; i < v.saidas.size(); ++i) {
        const SaidaPendente& s = v.saidas[i];
        const int posicao = s.posicao >= 0 ? s.posicao : i;
        if (NaFila().value(n).contains(posicao)) continue;
        NaFila()[n].insert(posicao);
        RetornoImpressao r;
        r.nome = s.nome;
        r.feito = [n, posicao, riscos, solta](bool) {
            solta(posicao);
            try {
                RiscaSaida(n, posicao);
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
        if (entregue) continue;
        // A box the end closed answered nothing.
        if (plat::ui::ProgramaEncerrando())
            solta(posicao);
        else
            r.feito(false);
    }
    riscos->falhas = nullptr;
}

void ContaFalhas(const std::vector<std::exception_ptr>& falhas) {
    for (const std::exception_ptr& f : falhas)
        plat::ui::Guarda([&f] { std::rethrow_exception(f); });
}

VendasPendentes* unica = nullptr;

}  // namespace

QString CaminhoVendasPendentes() {
    return CaminhoConfig(kArquivo);
}

QVector<VendaPendente> LeVendasPendentes() {
    QFile f(CaminhoVendasPendentes());
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) Ilegivel(plat::text::motivoSistema(errno));
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(f.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError ||
        !d.object().value(QStringLiteral("vendas")).isArray())
        Ilegivel(QStringLiteral("conteudo invalido"));
    QVector<VendaPendente> lista;
    for (const QJsonValue& v : d.object().value(QStringLiteral("vendas")).toArray())
        lista << DeJson(v.toObject());
    return lista;
}

QString NomeVendaPendente(const VendaPendente& v) {
    QString nome = TextoVenda(v.numVenda);
    if (v.senha) nome += QStringLiteral(" (senha %1)").arg(*v.senha);
    if (!v.mesas.isEmpty()) nome += QStringLiteral(" (comanda %1)").arg(v.mesas.first());
    return nome;
}

RegistroVenda::~RegistroVenda() {
    deixa();
}

void RegistroVenda::antesDoCommit(const VendaPendente& v) {
    try {
        QVector<VendaPendente> lista = LeVendasPendentes();
        lista.removeIf([&](const VendaPendente& p) {
            return p.numVenda == v.numVenda || (venda_ && p.numVenda == venda_->numVenda);
        });
        lista << v;
        Grava(lista);
    } catch (const std::exception& e) {
        throw VendaRecusada(MsgSaidasNaoGuardadas + QStringLiteral("\n\n") +
                            QString::fromUtf8(e.what()));
    }
    VendasPendentes& s = VendasPendentes::instancia();
    if (venda_) s.emMaos_.remove(venda_->numVenda);
    venda_ = v;
    s.emMaos_.insert(v.numVenda);
}

std::optional<int> RegistroVenda::numVenda() const {
    if (!venda_) return std::nullopt;
    return venda_->numVenda;
}

void RegistroVenda::descarta() {
    if (!venda_) return;
    const int n = venda_->numVenda;
    plat::ui::IgnoraFalha("an entry left behind is settled later, and told as not written",
                          [n] { Deixa(n, {}); });
    VendasPendentes::instancia().emMaos_.remove(n);
    venda_.reset();
}

void RegistroVenda::imprime(std::vector<std::exception_ptr>& falhas) {
    if (!venda_) return;
    const VendaPendente v = *venda_;
    ImprimeSaidas(v, falhas);
    VendasPendentes::instancia().emMaos_.remove(v.numVenda);
    venda_.reset();
}

void RegistroVenda::deixa() {
    if (!venda_) return;
    VendasPendentes& s = VendasPendentes::instancia();
    s.emMaos_.remove(venda_->numVenda);
    venda_.reset();
    s.vigia();
}

VendasPendentes::VendasPendentes(QObject* pai) : QObject(pai) {
    espera_ = new QTimer(this);
    espera_->setInterval(500);
    connect(espera_, &QTimer::timeout, this, &VendasPendentes::confere);
}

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
    // Not over a message: what it asks or tells comes first.
    if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) return;
    if (!Logon().disponivel()) return;
    plat::ui::Guarda([this] { resolve(); });
}

QHash<int, bool> VendasPendentes::resolve() {
    QHash<int, bool> feitas;
    if (resolvendo_) return feitas;
    resolvendo_ = true;
    const auto fim = qScopeGuard([this] { resolvendo_ = false; });
    QVector<VendaPendente> lista;
    try {
        lista = LeVendasPendentes();
    } catch (...) {
        // Told once; the next doubt or start tries again.
        espera_->stop();
        throw;
    }
    bool restam = false;
    QVector<std::pair<VendaPendente, bool>> apuradas;
    for (const VendaPendente& v : lista) {
        if (emMaos_.contains(v.numVenda) || SaidasNaFila(v.numVenda)) continue;
        std::optional<bool> gravada;
        try {
            gravada = VendaGravada(Logon(), v.numVenda);
        } catch (const std::exception&) {
            // A refused attachment settles nothing: the sale waits, as while the server is away.
        }
        // The server away: the rest waits with it.
        if (!gravada) {
            restam = true;
            break;
        }
        apuradas.append({v, *gravada});
        feitas.insert(v.numVenda, *gravada);
    }
    // What stands prints first: the kitchen waits on its tickets, not on the cashier's words.
    for (const bool gravadas : {true, false})
        for (const auto& [v, gravada] : apuradas) {
            if (gravada != gravadas) continue;
            std::vector<std::exception_ptr> falhas;
            if (gravada) {
                emit resolvida(v.numVenda, true);
                ImprimeSaidas(v, falhas);
                plat::ui::ShowMessage(MsgVendaGravadaNaQueda(NomeVendaPendente(v)));
            } else {
                try {
                    Deixa(v.numVenda, {});
                } catch (...) {
                    falhas.push_back(std::current_exception());
                }
                emit resolvida(v.numVenda, false);
                plat::ui::ShowMessage(MsgVendaPerdida(NomeVendaPendente(v), v.total));
            }
            ContaFalhas(falhas);
        }
    if (restam)
        vigia();
    else
        espera_->stop();
    return feitas;
}

std::optional<bool> VendasPendentes::confereAgora(int numVenda) {
    const auto antes = deixada(numVenda);
    const QHash<int, bool> feitas = resolve();
    if (feitas.contains(numVenda)) return feitas.value(numVenda);
    if (antes && deixada(numVenda))
        plat::ui::ShowMessage(MsgVendaIncerta(NomeVendaPendente(*antes)));
    return std::nullopt;
}

std::optional<VendaPendente> VendasPendentes::deixada(int numVenda) const {
    if (emMaos_.contains(numVenda) || SaidasNaFila(numVenda)) return std::nullopt;
    try {
        for (const VendaPendente& v : LeVendasPendentes())
            if (v.numVenda == numVenda) return v;
    } catch (const std::exception&) {
        // What cannot be read is told by resolve.
    }
    return std::nullopt;
}

std::optional<VendaPendente> VendasPendentes::daComanda(const QString& mesa) const {
    try {
        for (const VendaPendente& v : LeVendasPendentes())
            if (!emMaos_.contains(v.numVenda) && !SaidasNaFila(v.numVenda) &&
                v.mesas.contains(mesa.trimmed()))
                return v;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}
