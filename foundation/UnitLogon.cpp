#include "foundation/UnitLogon.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitErro.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QFileInfo>

QString ServidorRede;

namespace {
std::unique_ptr<plat::db::Conexao>& conexaoProcesso() {
    static std::unique_ptr<plat::db::Conexao> c;
    return c;
}

// A new local database only after the user agrees; never silently.
void CriaBancoLocal(const QString& caminho) {
    const int r = plat::ui::Mensagem(
        "Banco de dados não encontrado:\n" + caminho + "\n\nCriar um novo banco de dados?",
        "Calvira 16", plat::ui::Icone::Pergunta, plat::ui::Sim | plat::ui::Nao, plat::ui::Nao);
    if (r != plat::ui::Sim) throw FimPrograma{};
    plat::text::criaPastaPrivada(QFileInfo(caminho).absolutePath());
    CriaBanco(OpcoesLogon(caminho));
}
}  // namespace

plat::db::Conexao& Logon() {
    if (!conexaoProcesso()) throw std::logic_error("sem conexao com o banco de dados");
    return *conexaoProcesso();
}

bool LogonAtivo() {
    return conexaoProcesso() != nullptr;
}

void DefineLogon(std::unique_ptr<plat::db::Conexao> conexao) {
    conexaoProcesso() = std::move(conexao);
}

std::unique_ptr<plat::db::Conexao> LiberaLogon() {
    return std::move(conexaoProcesso());
}

plat::db::Opcoes OpcoesLogon(const QString& banco) {
    plat::db::Opcoes op;
    op.banco = banco;
    op.usuario = QStringLiteral("SYSDBA");
    op.senha = Instalacao::SenhaAdministrador();
    op.limiteRespostaSegundos = Instalacao::LimiteRespostaServidor();
    // The workstation's own attachments to a server, for the next start to end the one a crash
    // or a cut left there.
    op.arquivoAnexos = PastaDorvel() + QStringLiteral("/AnexosServidor.dat");
    return op;
}

QString TLogon::LeServidorRede() {
    const QString linha = LeLinhaConfig(QStringLiteral("SetupRede.Ini"), 0);
    const QString nome = linha.trimmed();
    return nome.size() < 6 ? QString() : nome;
}

QString TLogon::StringBanco(const QString& servidor) {
    // The name is trimmed here too: with its blanks the string could never connect.
    const QString s = servidor.trimmed();
    if (s.isEmpty()) return CaminhoBancoLocal();
    return s + u':' + Instalacao::CaminhoBancoServidor();
}

TLogon::TLogon() {
    Instalacao::prepara();
    ServidorRede = LeServidorRede();
    QString banco = StringBanco(ServidorRede);
    if (ServidorRede.isEmpty() && !QFileInfo::exists(banco)) CriaBancoLocal(banco);
    try {
        DefineLogon(plat::db::Conexao::conecta(OpcoesLogon(banco)));
    } catch (const plat::db::Erro&) {
        if (ServidorRede.isEmpty()) throw;
        TFormErro erro;
        if (plat::ui::ExecutaModal(erro) != TFormErro::Conectar) throw FimPrograma{};
        // The fall-back opens an existing local file only; a terminal without one stops here.
        banco = CaminhoBancoLocal();
        DefineLogon(plat::db::Conexao::conecta(OpcoesLogon(banco)));
    }
}

TLogon::~TLogon() {
    LiberaLogon();
}

plat::db::Conexao& TLogon::Logon() {
    return ::Logon();
}

const QStringList& GeradoresConhecidos() {
    static const QStringList nomes = {
        // Named by the program's statements.
        "ACOMPANHA", "BORDA", "CABMESA", "CAIXA", "CONTA", "COZINHA2", "DESPESA", "ESTFIC",
        "HISTORICO", "KITMASTER", "KITPROD", "MESA", "PEDCOMPRAS", "PRODUTOS", "RECARQ", "RESERVA",
        // One per table that the database numbers itself.
        "ACOMPMESA", "CLIENTES", "COMPLEMENTO", "COMPRAS", "CONTCAIXA", "CONTDATA", "COUVER",
        "COZINHA", "DELICAD", "DELIFIC", "DELIVERE", "DESPLOJA", "ENTREGA", "EXCLUSAO", "FATURA",
        "FORMAPAGA", "FORNECEDOR", "GENERO", "LOG", "PAGARQ", "PAGFIC", "RECEITA", "RECFIC",
        "SANGRIA", "SERVICO", "TESSMOR", "TIPBAIXA", "TIPOS", "VALES", "VENDEDOR"};
    return nomes;
}

int NovoId(const QString& gerador) {
    const QString nome = gerador.trimmed().remove(u'"').toUpper();
    if (!GeradoresConhecidos().contains(nome))
        throw std::invalid_argument("gerador desconhecido: " + gerador.toStdString());
    const auto r = Logon().executa("SELECT GEN_ID(" + nome + ",1) AS teste FROM GeraID");
    return r.primeiro("teste").toInt();
}
