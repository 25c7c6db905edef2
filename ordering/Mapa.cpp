/*
 * Cuts button captions, loads JPEG pictures and works out grid positions, with no shared state.
 * BotoesPorLinha answers at least 1, which keeps PosicaoGrade's division by the row size valid.
 */
#include "ordering/Mapa.h"

#include <QImageReader>
#include <QStringList>

#include <cmath>

QString QuebraLegenda(const QString& nome) {
    QString resto = nome.trimmed();
    if (resto.isEmpty()) return {};
    QStringList linhas;
    int janela = 11;
    for (;;) {
        const int corte = resto.left(janela).lastIndexOf(QChar(' '));
        if (corte < 0) {
            linhas << resto.trimmed();
            break;
        }
        linhas << resto.left(corte);
        resto = resto.mid(corte).trimmed();
        if (resto.isEmpty()) break;
        // The added blank sits at index 11 of a remainder of 11 characters, so the 12-character
        // window can still take that remainder whole.
        resto += QChar(' ');
        janela = 12;
    }
    if (linhas.size() > 5) return {};
    return linhas.join(QChar('\r'));
}

QPixmap CarregaJpeg(const QString& arquivo) {
    QImageReader leitor(arquivo, "JPEG");
    return QPixmap::fromImage(leitor.read());
}

int BotoesPorLinha(int largura, int passo, int menos) {
    const int n = int(std::floor(double(largura) / passo + 0.5)) - menos;
    return n < 1 ? 1 : n;
}

QPoint PosicaoGrade(int n, int porLinha, int passo) {
    const int i = n - 1;
    return {(i % porLinha) * passo, (i / porLinha) * passo};
}
