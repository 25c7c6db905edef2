/*
 * Shows modal boxes and answers with the button chosen or, while the test responder is on, records
 * the call and answers from a queue. Each call first settles its default button, then marks the
 * watchers living at its event loop level, and only then picks between the responder, the ending
 * program and a real box. The responder's state, the chain of watchers and the application's title
 * are held once for the whole process.
 */
#include "platform/ui/Mensagem.h"

#include "platform/ui/Modal.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <utility>

namespace plat::ui {

namespace {
struct Estado {
    bool ligado = false;
    std::deque<int> fila;
    std::deque<MensagemRegistrada> mostradas;
};
Estado& estado() {
    static Estado e;
    return e;
}
// Newest of the living watchers; the others follow through `anterior_`.
MensagensDoTrecho* trechos = nullptr;
QString tituloAplicacao;

// The answer of a box closed without a button pressed.
int semEscolha(int botoes, int padrao) {
    // Cancelar wins over the default: Sim|Cancelar with Sim as default still gives Cancelar.
    return (botoes & Cancelar) ? Cancelar : padrao;
}

int primeiroBotao(int botoes) {
    // Tries the bits from 1 up to 64: Sim|Nao is 12, which misses 1 and 2 and gives Sim (4). With
    // no known bit set the answer is Ok.
    for (int b = 1; b <= Ignorar; b <<= 1)
        if (botoes & b) return b;
    return Ok;
}

// A text taller than the screen allows scrolls, so that the box and its buttons stay on it.
void CabeNaTela(QMessageBox& box) {
    const QScreen* tela = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    // The name Qt gives the text label inside its box; when the label or the grid is not found,
    // the box keeps its own layout.
    auto* rotulo = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grade = qobject_cast<QGridLayout*>(box.layout());
    if (!tela || !rotulo || !grade) return;
    // Two thirds of the usable height: 1080 pixels allow 720.
    const int altura = tela->availableGeometry().height() * 2 / 3;
    const int largura = std::min(rotulo->sizeHint().width(), tela->availableGeometry().width() / 2);
    if (rotulo->heightForWidth(largura) <= altura) return;
    int linha = 0, coluna = 0, linhas = 0, colunas = 0;
    // Read before the label is taken out, so that the scroll area gets the same cell and span.
    grade->getItemPosition(grade->indexOf(rotulo), &linha, &coluna, &linhas, &colunas);
    grade->removeWidget(rotulo);
    auto* rolagem = new QScrollArea(&box);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setWidget(rotulo);
    // The scroll bar's width is added so that it does not eat into the width the text was measured
    // at.
    rolagem->setFixedSize(largura + rolagem->verticalScrollBar()->sizeHint().width(), altura);
    grade->addWidget(rolagem, linha, coluna, linhas, colunas);
}
}  // namespace

int Mensagem(const QString& texto, const QString& titulo, Icone icone, int botoes, int padrao) {
    // A default that is not among the buttons is replaced too: Sim|Nao with Ok as default becomes
    // Sim.
    if (padrao == 0 || !(botoes & padrao)) padrao = primeiroBotao(botoes);
    // A box shown from a nested event loop has a higher level, so it does not mark a watcher made
    // outside that loop. Marking comes before the responder's branch, so recorded boxes count as
    // well.
    const int nivel = QThread::currentThread()->loopLevel();
    for (MensagensDoTrecho* t = trechos; t; t = t->anterior_)
        if (t->nivel_ == nivel) t->mostrou_ = true;
    Estado& e = estado();
    if (e.ligado) {
        e.mostradas.push_back({texto, titulo, icone, botoes, padrao});
        if (e.fila.empty()) return padrao;
        // Given back as queued, without a check against `botoes`.
        const int r = e.fila.front();
        e.fila.pop_front();
        return r;
    }

    // Once the program is ending no box opens: nobody is left to answer it. The answer is that of
    // a box the ending closes.
    if (ProgramaEncerrando()) return semEscolha(botoes, padrao);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titulo.isEmpty() ? TituloAplicacao() : titulo);
    // A carriage return of the old texts breaks the line as it did there.
    box.setText(
        QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'));
    switch (icone) {
        case Icone::Informacao:
            box.setIcon(QMessageBox::Information);
            break;
        case Icone::Aviso:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icone::Erro:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icone::Pergunta:
            box.setIcon(QMessageBox::Question);
            break;
        case Icone::Nenhum:
            break;
    }
    static const std::pair<int, QString> nomes[] = {
        {Ok, "OK"},           {Cancelar, "Cancelar"}, {Sim, "&Sim"},
        {Nao, "&Não"},        {Abortar, "&Abortar"},  {Repetir, "&Repetir"},
        {Ignorar, "&Ignorar"}};
    // Ties each button made to its bit, so that the one clicked can be turned back into an answer.
    std::vector<std::pair<QPushButton*, int>> mapa;
    for (const auto& [b, nome] : nomes) {
        if (!(botoes & b)) continue;
        const auto papel = (b == Cancelar || b == Nao || b == Abortar) ? QMessageBox::RejectRole
                                                                       : QMessageBox::AcceptRole;
        QPushButton* pb = box.addButton(nome, papel);
        mapa.emplace_back(pb, b);
        if (b == padrao) box.setDefaultButton(pb);
        // Escape goes to Cancelar when offered, and to Nao only without it: Sim|Nao|Cancelar
        // escapes to Cancelar, Sim|Nao to Nao.
        if (b == Cancelar || (b == Nao && !(botoes & Cancelar))) box.setEscapeButton(pb);
    }
    // Has to follow setText, as the label is measured with its text.
    CabeNaTela(box);
    box.exec();
    for (const auto& [pb, b] : mapa)
        if (box.clickedButton() == pb) return b;
    return semEscolha(botoes, padrao);
}

void ShowMessage(const QString& texto) {
    Mensagem(texto);
}

void DefineTituloAplicacao(const QString& titulo) {
    tituloAplicacao = titulo;
}

QString TituloAplicacao() {
    return tituloAplicacao.isEmpty() ? QCoreApplication::applicationName() : tituloAplicacao;
}

MensagensDoTrecho::MensagensDoTrecho()
    : nivel_(QThread::currentThread()->loopLevel()), anterior_(trechos) {
    trechos = this;
}

MensagensDoTrecho::~MensagensDoTrecho() {
    // Puts back the previous head, so watchers must end in the reverse order of their making, as
    // local variables do.
    trechos = anterior_;
}

namespace Respostas {
void liga() {
    estado().ligado = true;
}
void desliga() {
    // Drops the queue and the record along with the switch, while `limpa` leaves the switch as it
    // is.
    estado() = Estado{};
}
bool ligado() {
    return estado().ligado;
}
void enfileira(int botao) {
    estado().fila.push_back(botao);
}
const std::deque<MensagemRegistrada>& mostradas() {
    // A reference to the live record: `limpa` and `desliga` empty what the caller holds.
    return estado().mostradas;
}
QStringList textos() {
    QStringList l;
    for (const auto& m : estado().mostradas) l << m.texto;
    return l;
}
void limpa() {
    estado().mostradas.clear();
    estado().fila.clear();
}
}  // namespace Respostas

}  // namespace plat::ui
