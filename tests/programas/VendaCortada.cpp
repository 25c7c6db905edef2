// A till killed in the midst of a sale or of its start, for the tests that what a sale must still
// do outlives the program: a process of its own, which the test kills at the moment it waits for.
// The settings are the test's root ($TESSMOR_DIR); message boxes are real, so one that opens holds
// the program until it is killed or ended.
//   venda_cortada venda <banco>   a chopp sold at the counter page and paid in cash: F7
//   venda_cortada inicio <banco>  the start's settling of what the last run left; each sale it
//                                 settles is told on the standard output ("resolvida N")
//   venda_cortada lancamento <banco> <comanda>  a chopp launched on the slip: F2
// Each message box it shows is told on the standard output too ("caixa <text>").
// After the action it runs until SIGTERM, which ends it as it ends the program, and answers 0;
// 2 on wrong arguments.
#include "checkout/RegistroCaixa.h"
#include "checkout/VendasPendentes.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "ordering/UnitBalcao.h"
#include "platform/db/LeituraEmFundo.h"
#include "platform/db/Motor.h"
#include "platform/print/Impressora.h"
#include "platform/ui/Aplicacao.h"
#include "platform/ui/Modal.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>
#include <cstring>

namespace {

void Diz(const QByteArray& linha) {
    std::printf("%s\n", linha.constData());
    std::fflush(stdout);
}

class Caixas : public QObject {
  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show)
            if (auto* m = qobject_cast<QMessageBox*>(o))
                Diz("caixa " + m->text().simplified().toUtf8());
        return false;
    }
};

void Tecla(TFormBalcao& f, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    f.TeclaBalcao(e);
}

}  // namespace

int main(int argc, char** argv) {
    // SIGTERM waits for the main loop, as in the program.
    plat::ui::ReservaSinaisDeFim();
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[1], "lancamento") == 0)) return 2;
    plat::ui::Aplicacao app(argc, argv);
    // Before any thread starts, as the program does.
    plat::ui::EncerraComSigterm({});
    Caixas caixas;
    app.installEventFilter(&caixas);
    DefineLogon(plat::db::Conexao::conecta(OpcoesLogon(QString::fromLocal8Bit(argv[2]))));
    // Ended as the program ends: the settle's reader, still at work on the server, ends its
    // attachment before the engine does and before the statics it uses go.
    const auto fim = [&app] {
        if (!plat::ui::ProgramaEncerrando()) app.exec();
        plat::print::encerraFilas();
        LiberaLogon();
        plat::db::EncerraLeiturasEmFundo();
        plat::db::EncerraMotor();
        return 0;
    };
    if (std::strcmp(argv[1], "inicio") == 0) {
        RegistraJanelasCaixa();
        QObject::connect(
            &VendasPendentes::instancia(), &VendasPendentes::resolvida,
            [](int numVenda, bool) { Diz("resolvida " + QByteArray::number(numVenda)); });
        ExecutaInicio();
        return fim();
    }
    OperadorAtual = QStringLiteral("MARIA");
    DireitosUsuario = 767;
    NomeEmpresa = QStringLiteral("BAR DO ZE");
    TFormBalcao f;
    if (argc == 4) {
        f.Edit1->setText(QString::fromLocal8Bit(argv[3]));
        f.Edit2->setText(QStringLiteral("2"));
        f.Edit3Enter();
        f.Edit3->setText(QStringLiteral("000010"));
        f.Edit3Exit();
        Tecla(f, Qt::Key_F2);
        return fim();
    }
    if (std::strcmp(argv[1], "venda") != 0) return 2;
    f.PageControl1->setCurrentIndex(1);
    f.Edit16Enter();
    f.Edit16->setText(QStringLiteral("000010"));
    f.Edit16Exit();
    f.Edit17->setText(QStringLiteral("1"));
    Tecla(f, Qt::Key_F4);
    Tecla(f, Qt::Key_F9);
    f.Edit45->setText(QStringLiteral("01"));
    f.Edit46->setText(QStringLiteral("5"));
    f.BitBtn6->click();
    Tecla(f, Qt::Key_F7);
    return fim();
}
