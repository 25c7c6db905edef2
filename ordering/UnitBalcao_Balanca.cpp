/*
 * Runs the counter page's scale: a settings panel built in code, a file of seven list positions,
 * and two timers that turn those choices into weights. montaBalanca builds the panel and the
 * device object and has to run before the other methods, which use both. LeConfBalanca and
 * GravaBalancaClick move the choices between the lists and the file, while Timer4Timer configures
 * the device from the lists, not from the file. Timer3Timer asks for weights, which come back
 * through the peso signal to ACBrBAL1LePeso and into Edit4.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Config.h"
#include "foundation/Rotinas.h"
#include "platform/device/Balanca.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kConfBalanca = QStringLiteral("confBalanca.ini");

// An index of -1 leaves the list with nothing selected. The box is created without a parent, and
// the addRow calls in montaBalanca hand it to the panel.
QComboBox* Lista(const QString& nome, const QStringList& itens, int escolhido) {
    auto* c = new QComboBox;
    c->setObjectName(nome);
    c->addItems(itens);
    c->setCurrentIndex(escolhido);
    return c;
}

// A port of the list: COM1 to COM8 through the installation's map, the USB adapters as named.
QString CaminhoDaPorta(const QString& porta) {
    const QString p = porta.trimmed();
    return p.startsWith(QStringLiteral("/dev/")) ? p : CaminhoPorta(p);
}

}  // namespace

void TFormBalcao::montaBalanca() {
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::Box);
    Panel4->setAutoFillBackground(true);
    auto* f = new QFormLayout(Panel4);
    // The position chosen here is saved to the file and cast to ModeloBalanca, so the order of the
    // names has to follow that enum. Reordering them would also change what a saved file means.
    cmbBalanca = Lista(QStringLiteral("cmbBalanca"),
                       {"Nenhuma", "Filizola", "Toledo", "Toledo2180", "Urano", "LucasTec", "Magna",
                        "Digitron", "Magellan", "UranoPOP", "Lider"},
                       2);
    QStringList portas;
    for (int i = 1; i <= 8; ++i) portas << QStringLiteral("COM%1").arg(i);
    for (int i = 0; i <= 3; ++i) portas << QStringLiteral("/dev/ttyUSB%1").arg(i);
    cmbPortaSerial = Lista(QStringLiteral("cmbPortaSerial"), portas, -1);
    cmbPortaSerial->setEditable(true);
    // Typed text is not added to the list, so it keeps its twelve entries and a saved position
    // still points to the same port: 0 is COM1, 8 is /dev/ttyUSB0.
    cmbPortaSerial->setInsertPolicy(QComboBox::NoInsert);
    cmbPortaSerial->setEditText(QStringLiteral("COM1"));
    cmbBaudRate = Lista(QStringLiteral("cmbBaudRate"),
                        {"110", "300", "600", "1200", "2400", "4800", "9600", "14400", "19200",
                         "38400", "56000", "57600"},
                        4);
    cmbDataBits = Lista(QStringLiteral("cmbDataBits"), {"5", "6", "7", "8"}, 3);
    cmbParity = Lista(QStringLiteral("cmbParity"), {"none", "odd", "even", "mark", "space"}, 0);
    cmbStopBits = Lista(QStringLiteral("cmbStopBits"), {"s1", "s1,5", "s2", ""}, 0);
    cmbHandShaking =
        Lista(QStringLiteral("cmbHandShaking"), {"Nenhum", "XON/XOFF", "RTS/CTS", "DTR/DSR"}, 0);
    chbMonitorar = new QCheckBox(QStringLiteral("Monitorar Balança"));
    chbMonitorar->setObjectName(QStringLiteral("chbMonitorar"));
    chbMonitorar->setChecked(true);
    BtGravaBalanca = new QPushButton(QStringLiteral("Gravar Configuração"));
    BtGravaBalanca->setObjectName(QStringLiteral("BtGravaBalanca"));
    f->addRow(QStringLiteral("Balança"), cmbBalanca);
    f->addRow(QStringLiteral("Porta"), cmbPortaSerial);
    f->addRow(QStringLiteral("Velocidade"), cmbBaudRate);
    f->addRow(QStringLiteral("Data Bits"), cmbDataBits);
    f->addRow(QStringLiteral("Paridade"), cmbParity);
    f->addRow(QStringLiteral("Stop Bits"), cmbStopBits);
    f->addRow(QStringLiteral("Handshaking"), cmbHandShaking);
    f->addRow(chbMonitorar);
    f->addRow(BtGravaBalanca);
    Panel4->adjustSize();
    Panel4->hide();

    ACBrBAL1 = new plat::device::Balanca(this);
    ACBrBAL1->defineMonitorar(chbMonitorar->isChecked());
    connect(ACBrBAL1, &plat::device::Balanca::peso, this, [this](double kg) {
        plat::ui::IgnoraFalha("a weight that cannot be shown leaves 0",
                              [&] { ACBrBAL1LePeso(kg); });
    });
    plat::ui::Liga(BtGravaBalanca, &QPushButton::clicked, this, &TFormBalcao::GravaBalancaClick);
    // Entering either quantity field starts the reading again.
    plat::ui::AoEntrar(Edit17, [this] { Timer3->start(); });
    // Switching the box on or off takes the same path: Timer4Timer turns the device off first and
    // goes on only when the box is checked.
    connect(CheckBoxBalanca, &QCheckBox::clicked, Timer4, qOverload<>(&QTimer::start));
}

// Line i of the file belongs to entry i of listas, the order in which GravaBalancaClick writes
// them. A 6 for cmbBaudRate selects 9600. The first line that is no number ends the reading, and
// the lists after it keep what they show.
void TFormBalcao::LeConfBalanca() {
    if (!QFile::exists(CaminhoConfig(kConfBalanca))) return;
    QComboBox* listas[] = {cmbBalanca, cmbPortaSerial, cmbBaudRate,   cmbDataBits,
                           cmbParity,  cmbStopBits,    cmbHandShaking};
    for (int i = 0; i < 7; ++i) {
        const auto v = plat::text::leInteiro(LeLinhaConfig(kConfBalanca, i));
        if (!v) return;
        listas[i]->setCurrentIndex(*v >= 0 && *v < listas[i]->count() ? *v : -1);
        // Timer4Timer reads the port as text, not as a position, so a saved -1 has to empty the
        // text as well.
        if (listas[i] == cmbPortaSerial && *v < 0) cmbPortaSerial->setEditText(QString());
    }
}

void TFormBalcao::ConfiguraBalancaClick() {
    // The device stays off while the panel opens; Timer4, started at the end, configures it again
    // from the lists as loaded.
    ACBrBAL1->desativa();
    Panel4->move((width() - Panel4->width()) / 2, (height() - Panel4->height()) / 2);
    Panel4->show();
    // Over the map, but under the kitchen-number panel when that one is open.
    Panel4->stackUnder(PanelPedido);
    plat::ui::Foca(cmbBalanca);
    plat::ui::IgnoraFalha("a scale file that cannot be read keeps the panel's choices",
                          [this] { LeConfBalanca(); });
    Timer4->start();
}

void TFormBalcao::GravaBalancaClick() {
    // A port typed by hand that is not in the list is no choice.
    const int porta = cmbPortaSerial->findText(cmbPortaSerial->currentText().trimmed());
    QStringList linhas;
    for (int i : {cmbBalanca->currentIndex(), porta, cmbBaudRate->currentIndex(),
                  cmbDataBits->currentIndex(), cmbParity->currentIndex(),
                  cmbStopBits->currentIndex(), cmbHandShaking->currentIndex()})
        linhas << QString::number(i);
    plat::ui::IgnoraFalha("a file that cannot be written keeps the old one",
                          [&] { GravaConfig(kConfBalanca, linhas); });
    // Reading back shows what was really saved: a typed port that is not in the list was written
    // as -1 and comes back as an empty field.
    plat::ui::IgnoraFalha("a scale file that cannot be read keeps the panel's choices", [this] {
        LeConfBalanca();
        ACBrBAL1->defineMonitorar(chbMonitorar->isChecked());
    });
    Panel4->hide();
}

// Applies the settings: runs once, a second after it is started.
void TFormBalcao::Timer4Timer() {
    Timer4->stop();
    ACBrBAL1->desativa();
    if (!CheckBoxBalanca->isChecked()) return;
    using namespace plat::device;
    ConfigSerial c;
    c.caminho = CaminhoDaPorta(cmbPortaSerial->currentText());
    c.baud = cmbBaudRate->currentText().toInt();
    c.dados = cmbDataBits->currentText().toInt();
    static const QSerialPort::Parity paridades[] = {
        QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
        QSerialPort::MarkParity, QSerialPort::SpaceParity};
    // The tables follow the order of their combo boxes. A list with nothing selected gives -1,
    // which the clamp turns into 0, the entry for no parity; flow control below works the same
    // way.
    c.paridade = paridades[std::clamp(cmbParity->currentIndex(), 0, 4)];
    c.parada = BitsDeParada(cmbStopBits->currentText());
    static const Fluxo fluxos[] = {Fluxo::Nenhum, Fluxo::XonXoff, Fluxo::RtsCts, Fluxo::DtrDsr};
    c.fluxo = fluxos[std::clamp(cmbHandShaking->currentIndex(), 0, 3)];
    ACBrBAL1->configura(static_cast<ModeloBalanca>(std::max(cmbBalanca->currentIndex(), 0)), c);
    // A scale that does not open is left off.
    ACBrBAL1->ativa();
}

// Reads while the quantity field is being filled.
void TFormBalcao::Timer3Timer() {
    if (Edit1->text().trimmed().isEmpty()) return;
    // Stopped during the reading and started again after it, so the interval counts from the end
    // of one reading and not from its start.
    Timer3->stop();
    if (focusWidget() == Edit4 && CheckBoxBalanca->isChecked() && ACBrBAL1->ativo()) {
        ACBrBAL1->lePeso(500);
        ACBrBAL1->defineMonitorar(true);
    }
    Timer3->start();
}

void TFormBalcao::ACBrBAL1LePeso(double peso) {
    // Monitoring goes on after the field is left: a quantity already typed must stay.
    if (focusWidget() != Edit4 || !CheckBoxBalanca->isChecked()) return;
    // Zero and negative weights are both written as a plain 0; a positive one keeps three
    // decimals.
    Edit4->setText(peso > 0 ? plat::text::formataFloat(QStringLiteral("0.000"), peso)
                            : QStringLiteral("0"));
}
