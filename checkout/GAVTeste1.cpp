/*
 * Lets the user choose a cash drawer's model, port and command, and opens the drawer with them.
 * The constructor builds the widgets, connects them and then loads the saved settings. The port
 * combo feeds the hidden Edit2, which is the port that opening uses and closing saves. Clicking
 * the button and the timer lead to the same opening code, and closing the dialog writes the
 * settings back.
 */
#include "checkout/GAVTeste1.h"

#include "foundation/Config.h"
#include "foundation/Rotinas.h"
#include "platform/device/Gaveta.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

QString ArquivoGaveta() {
    return PastaTessmor() + QStringLiteral("/gaveta.INI");
}

// Kept in upper case because DispositivoGaveta compares upper-cased text with it. The position in
// this list is also what FormClose saves, so reordering it changes the meaning of that number.
const QStringList kNomesPorta = {"COM1", "COM2", "COM3", "COM4", "COM5", "LPT1", "LPT2", "LPT3"};

// stat follows links, so a link to a character device counts as one; a path that does not exist
// fails the call and answers false.
bool DispositivoDeCaracteres(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

}  // namespace

// A listed or mapped name is answered without looking for the device, so a missing one shows up
// only on opening. The listed names match in any case, "com1" as well as "COM1"; other text must
// lead to a character device that exists now.
QString TForm1::DispositivoGaveta(const QString& porta) {
    const QString nome = porta.trimmed();
    if (nome.isEmpty()) return {};
    const bool conhecida =
        kNomesPorta.contains(nome.toUpper()) || !Instalacao::DispositivoPorta(nome).isEmpty();
    const QString caminho = CaminhoPorta(nome);
    if (conhecida || DispositivoDeCaracteres(caminho)) return caminho;
    return {};
}

TForm1::TForm1(QWidget* parent) : QDialog(parent) {
    setObjectName("TForm1");
    setWindowTitle("Abrir Gaveta");
    cbxModelo = new QComboBox;
    cbxModelo->setObjectName("cbxModelo");
    cbxModelo->addItems(plat::device::NomesModelosGaveta());
    cbxPorta = new QComboBox;
    cbxPorta->setObjectName("cbxPorta");
    cbxPorta->setEditable(true);
    cbxPorta->addItems(kNomesPorta);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->addItems({"#027,#112,#048,#050 | Zantus", "#027,p,#000,#050,#200 | Schalter",
                         "#027,p,0,#050,#200 | Mecaf", "#027,v,#140 | Bematech", "#254 | Daruma"});
    // Edit1 and Edit2 are in no layout, so they are given the dialog as parent to be freed with
    // it. They hold state, not input: the mode and the port in use.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->hide();
    Edit2 = new QLineEdit("LPT1", this);
    Edit2->setObjectName("Edit2");
    Edit2->hide();
    btAbrir = new QPushButton("&Abrir");
    btAbrir->setObjectName("btAbrir");
    btEstado = new QPushButton("&Estado");
    btEstado->setObjectName("btEstado");
    BitBtn1 = new QPushButton("Retornar");
    BitBtn1->setObjectName("BitBtn1");
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(200);
    // The timer is set up here but not started; whoever wants the automatic mode starts it and
    // sets Edit1.
    Timer2->setSingleShot(true);

    auto* f = new QFormLayout;
    f->addRow("&Modelo Gaveta", cbxModelo);
    f->addRow("&Porta", cbxPorta);
    f->addRow("Strings de Comandos", ComboBox1);
    auto* b = new QHBoxLayout;
    b->addWidget(btAbrir);
    b->addWidget(btEstado);
    b->addWidget(BitBtn1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(b);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // A port picked or typed is the one used and saved.
    connect(cbxPorta, &QComboBox::currentTextChanged, this,
            [this] { plat::ui::Guarda([this] { cbxPortaChange(); }); });
    plat::ui::Liga(btAbrir, &QPushButton::clicked, this, &TForm1::btAbrirClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    // finished comes with accept and reject alike, so the settings are saved however the dialog is
    // closed.
    plat::ui::Liga(this, &QDialog::finished, this, &TForm1::FormClose);
    plat::ui::Guarda([this] { FormCreate(); });
}

// Loads what FormClose wrote, by the same line positions: 0 the model, 3 the port text, 4 the
// command's index, 5 its text. A number that cannot be read or is out of range leaves the choice
// as it was.
void TForm1::FormCreate() {
    cbxModelo->setCurrentIndex(int(plat::device::ModeloGaveta::SerialGerbo));
    if (!QFile::exists(ArquivoGaveta())) return;
    const QString arquivo = ArquivoGaveta();
    if (const auto m = plat::text::leInteiro(LeLinhaConfig(arquivo, 0));
        m && *m >= 0 && *m < cbxModelo->count())
        cbxModelo->setCurrentIndex(*m);
    const QString porta = LeLinhaConfig(arquivo, 3);
    if (!porta.isEmpty()) cbxPorta->setCurrentText(porta);
    if (const auto c = plat::text::leInteiro(LeLinhaConfig(arquivo, 4))) {
        if (*c >= 0 && *c < ComboBox1->count())
            ComboBox1->setCurrentIndex(*c);
        else if (*c == -1)
            ComboBox1->setCurrentText(LeLinhaConfig(arquivo, 5));
    }
    // Called directly because the combo gives no signal when the saved port equals the text it
    // already shows; Edit2 would then keep its initial LPT1.
    cbxPortaChange();
}

void TForm1::cbxPortaChange() {
    Edit2->setText(cbxPorta->currentText().trimmed());
}

void TForm1::btAbrirClick() {
    btAbrir->setEnabled(false);
    // The combo's index is taken as the enum value, so NomesModelosGaveta must list the models in
    // the order of ModeloGaveta.
    const auto modelo = plat::device::ModeloGaveta(cbxModelo->currentIndex());
    bool aberta = false;
    try {
        QString caminho;
        // These two models go on with an empty path; for the others a port that leads to no device
        // stops here, before anything is opened.
        if (modelo != plat::device::ModeloGaveta::Nenhuma &&
            modelo != plat::device::ModeloGaveta::ImpressoraECF) {
            caminho = DispositivoGaveta(Edit2->text());
            if (caminho.isEmpty())
                throw plat::device::ErroGaveta(
                    QStringLiteral("Porta inválida: %1").arg(Edit2->text()).toStdString());
        }
        plat::device::AbreGaveta(modelo, caminho,
                                 plat::device::ComandoGaveta(ComboBox1->currentText()));
        aberta = true;
    } catch (const plat::device::ErroGaveta& e) {
        plat::ui::ShowMessage(QString::fromUtf8(e.what()));
    }
    btAbrir->setEnabled(true);
    // In automatic mode only a successful opening closes the dialog; after an error it stays, so
    // that the settings can be corrected.
    if (aberta && Edit1->text() == QStringLiteral("S")) accept();
}

// One attempt for each start: the timer is single-shot and is stopped first as well, so a failed
// opening is not repeated by itself.
void TForm1::Timer2Timer() {
    Timer2->stop();
    btAbrirClick();
}

void TForm1::FormClose() {
    const int porta = kNomesPorta.indexOf(cbxPorta->currentText().trimmed());
    const int comando = ComboBox1->findText(ComboBox1->currentText());
    plat::ui::IgnoraFalha("the settings stay as they were when the file cannot be written", [&] {
        GravaConfig(ArquivoGaveta(),
                    {QString::number(cbxModelo->currentIndex()), QString::number(porta),
                     cbxModelo->currentText(), Edit2->text(), QString::number(comando),
                     ComboBox1->currentText()});
    });
}
