#include "tests/support/Estacao.h"

#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

namespace teste {

void EncerraJanelas() {
    // The data module lives as long as the process: the next test finds it closed and with the
    // comanda queries on their design statements, not narrowed to one comanda.
    TTabela& t = Tabela();
    t.FechaTodos();
    t.TabCabMesa.defineSql(TTabela::SqlTabCabMesa);
    t.TabMesa.defineSql(TTabela::SqlTabMesa);
    plat::ui::Respostas::desliga();
    plat::ui::Roteiro::desliga();
    plat::ui::CancelaEncerramento();
    LiberaLogon();
}

void EstacaoTest::SetUp() {
    EXIGE_SERVIDOR(proprio.servidor());
    banco = CriaBancoDoTeste(proprio.servidor(), QStringLiteral("estacao"));
    plat::ui::Respostas::liga();
    plat::ui::Roteiro::liga();
    plat::ui::CancelaEncerramento();
    OperadorAtual = QStringLiteral("MARIA");
    DireitosUsuario = 767;
}

void EstacaoTest::conecta(const std::function<void(plat::db::Opcoes&)>& ajusta) {
    plat::db::Opcoes op = OpcoesLogon(banco);
    if (ajusta) ajusta(op);
    DefineLogon(plat::db::Conexao::conecta(op));
}

void EstacaoTest::TearDown() {
    proprio.descongela();
    EncerraJanelas();
}

QStringList EstacaoTest::mensagens() const {
    return plat::ui::Respostas::textos();
}

int EstacaoTest::conta(const QString& sql, const plat::db::Parametros& p) {
    return plat::db::Conexao::conecta(OpcoesLogon(banco))->executa(sql, p).linha(0).at(0).toInt();
}

}  // namespace teste
