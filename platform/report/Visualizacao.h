#pragma once

#include "platform/report/Modelo.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace plat::report {

// The report preview: a maximised modal window over a laid-out model, with page navigation,
// zoom, printing (printer chosen in the print dialog) and export.
class Visualizacao : public QDialog {
    Q_OBJECT

  public:
    Visualizacao(Modelo modelo, int exportacoes, QWidget* pai = nullptr);

    const Modelo& modelo() const { return modelo_; }
    int pagina() const { return pagina_; }  // from 0
    void irPara(int pagina);

    // Zoom factor, 1 being the paper's size on the screen; 0 fits the page width, -1 the
    // whole page.
    void defineZoom(double fator);
    double zoomEfetivo() const { return zoomEfetivo_; }

    // Without dialogs: exports the model in one of the offered formats (Exporta::...).
    void exporta(int formato, const QString& caminho);

    QToolButton* BotaoPrimeira;
    QToolButton* BotaoAnterior;
    QSpinBox* CaixaPagina;
    QLabel* RotuloPaginas;
    QToolButton* BotaoProxima;
    QToolButton* BotaoUltima;
    QComboBox* CaixaZoom;
    QToolButton* BotaoImprimir;
    QToolButton* BotaoExportar;
    QToolButton* BotaoFechar;
    QLabel* Folha;

  protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void Primeira();
    void Anterior();
    void Proxima();
    void Ultima();
    void Imprimir();
    void ZoomEscolhido();
    void Exportar(int formato);
    void redesenha();

    Modelo modelo_;
    int exportacoes_;
    int pagina_ = 0;
    double zoom_ = 0;
    double zoomEfetivo_ = 1;
    QScrollArea* rolagem_;
};

// Prints a model without preview on the named printer (empty: the default one).
void ImprimeDireto(const Modelo& m, const QString& impressora = QString());

// For tests: while set, printing (direct, or from the preview without its dialog) writes the
// pages as a PDF to this path instead of reaching a printer.
namespace DesvioImpressao {
void liga(const QString& caminhoPdf);
void desliga();
QString caminho();
}  // namespace DesvioImpressao

}  // namespace plat::report
