#pragma once

#include "platform/barcode/CodigoBarras.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Modelo.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Band reports. A report is defined once (page, bands, elements, callbacks), then each run
// walks its rows and lays the pages out into a Modelo that preview, print and export replay.
namespace plat::report {

enum class Papel { Carta, A4, Personalizado };
enum class Orientacao { Retrato, Paisagem };

struct ConfiguracaoPagina {
    Papel papel = Papel::Carta;
    QSizeF tamanhoPersonalizado;  // millimetres, portrait (label sheets)
    Orientacao orientacao = Orientacao::Retrato;
    double margemSuperior = 10;
    double margemInferior = 10;
    double margemEsquerda = 10;
    double margemDireita = 10;
    // Detail bands side by side, filled across and then down (label sheets).
    int colunas = 1;
    double espacoColunas = 0;

    QSizeF tamanho() const;  // as oriented
    double larguraUtil() const;
    double larguraColuna() const;
};

enum class TipoBanda {
    Titulo,            // once, on the first page, below the page header
    CabecalhoPagina,   // every page, also when there are no rows
    CabecalhoColunas,  // every page, below the page header (and the title)
    CabecalhoGrupo,
    Detalhe,
    SubDetalhe,
    RodapeGrupo,
    Resumo,        // once, after the last row
    RodapePagina,  // every page, at the bottom margin
};

// Formats a report offers for export besides PDF, which every report offers.
namespace Exporta {
enum : int { Pdf = 1, Texto = 2, Html = 4, Planilha = 8, Rtf = 16 };
}

class Banda;
class Relatorio;

// Something a band draws. Positions are millimetres from the band's top-left corner (px()
// converts pixels at 96 per inch). A text with no width is as wide as its text and x is its
// left edge, its right edge or its centre by the alignment; with a width, x is the left edge
// of the box the text is aligned in. Properties may change at any time, callbacks included.
class Elemento {
  public:
    enum class Tipo {
        Rotulo,
        Campo,
        Calculado,
        Linha,
        Retangulo,
        Figura,
        CodigoBarras,
        TextoRico,
        Data,
        Hora,
        DataHora,
        NumeroPagina,
    };

    Tipo tipo() const { return tipo_; }

    Elemento& nome(const QString& n);
    const QString& nome() const { return nome_; }
    // The caption of a label, the prefix of a page number ("Pagina "), the rich text's HTML.
    Elemento& texto(const QString& t);
    const QString& texto() const { return texto_; }
    const QString& campo() const { return campo_; }

    Elemento& posicao(double x, double y);
    Elemento& tamanho(double largura, double altura);
    double x() const { return x_; }
    double y() const { return y_; }
    double largura() const { return largura_; }
    double altura() const { return altura_; }

    Elemento& alinhamento(Alinhamento a);
    Elemento& direita() { return alinhamento(Alinhamento::Direita); }
    Elemento& centro() { return alinhamento(Alinhamento::Centro); }
    Alinhamento alinhamento() const { return alinhamento_; }

    Elemento& fonte(const Fonte& f);
    Elemento& tamanhoFonte(double pontos);
    Elemento& negrito(bool sim = true);
    Elemento& familia(const QString& f);
    const Fonte& fonte() const { return fonte_; }

    Elemento& visivel(bool sim);
    bool visivel() const { return visivel_; }
    // The text wraps within the width and the band grows to hold it.
    Elemento& quebraLinha(bool sim = true);

    // Data fields: how the value is shown (a number pattern, a code with leading zeros...).
    Elemento& formato(std::function<QString(const QVariant&)> f);
    // Dates and times (data fields and the clock): a QDateTime::toString pattern.
    Elemento& mascara(const QString& m);
    // Computed labels: the text, asked for each time the band prints.
    Elemento& calcula(std::function<QString()> f);

    Elemento& imagem(const QImage& img);
    Elemento& proporcional(bool sim = true);

    // Encodes at once: throws barcode::Erro (the element keeps no code then), so a caller can
    // fall back to another symbology.
    Elemento& codigo(barcode::Tipo tipo, const QString& dados);
    Elemento& semCodigo();
    const barcode::Simbolo* simbolo() const { return simbolo_.get(); }

    Elemento& espessura(double mm);
    Elemento& preenchimento(const QColor& cor);

  private:
    friend class Banda;
    friend class Execucao;
    Elemento(Tipo t, const Fonte& f) : tipo_(t), fonte_(f) {}

    Tipo tipo_;
    QString nome_;
    QString texto_;
    QString campo_;
    double x_ = 0, y_ = 0, largura_ = 0, altura_ = 0;
    Alinhamento alinhamento_ = Alinhamento::Esquerda;
    Fonte fonte_;
    bool visivel_ = true;
    bool quebraLinha_ = false;
    bool proporcional_ = false;
    double espessura_ = 0.2;
    QColor preenchimento_;
    QString mascara_;
    std::function<QString(const QVariant&)> formato_;
    std::function<QString()> calcula_;
    QImage imagem_;
    std::shared_ptr<const barcode::Simbolo> simbolo_;
};

class Banda {
  public:
    using Callback = std::function<void(Banda&)>;

    TipoBanda tipo() const { return tipo_; }
    Banda& nome(const QString& n);
    const QString& nome() const { return nome_; }

    Banda& altura(double mm);
    double altura() const { return altura_; }

    // Runs each time the band is about to print, for the row it prints: sets texts, hides
    // elements or the band, adds to totals. Runs once per printed band, so totals add once.
    Banda& antesImprimir(Callback f);
    // Only meaningful inside the callback: false leaves the band out this time.
    void imprime(bool sim) { imprime_ = sim; }
    bool imprime() const { return imprime_; }

    // Lines along the band's edges each time it prints (boxed rows).
    Banda& moldura(bool topo, bool base, bool esquerda, bool direita, double espessura = 0.2);

    // Value of a field of the row this band prints: the current row for details and group
    // headers, the group's last row for group footers, the last row for the summary.
    QVariant valor(const QString& campo) const;
    // Number of the page being laid out, from 1.
    int pagina() const;
    Relatorio& relatorio() { return rel_; }

    Elemento& rotulo(const QString& texto, double x, double y);
    Elemento& campo(const QString& campo, double x, double y);
    Elemento& calculado(std::function<QString()> f, double x, double y);
    Elemento& linha(double x1, double y, double x2);
    Elemento& linhaVertical(double x, double y1, double y2);
    Elemento& retangulo(double x, double y, double largura, double altura);
    // With no width or height the picture keeps its size in pixels at 96 per inch.
    Elemento& figura(const QImage& img, double x, double y, double largura = 0, double altura = 0);
    Elemento& codigoBarras(double x, double y, double largura, double altura);
    // With no height the box is as tall as the text laid out in the width.
    Elemento& textoRico(const QString& html, double x, double y, double largura, double altura = 0);
    Elemento& data(double x, double y);
    Elemento& hora(double x, double y);
    Elemento& dataHora(double x, double y);
    Elemento& numeroPagina(const QString& prefixo, double x, double y);

    // An element by its name; throws std::out_of_range when there is none.
    Elemento& elemento(const QString& nome);
    const std::vector<std::unique_ptr<Elemento>>& elementos() const { return elementos_; }

  private:
    friend class Relatorio;
    friend class Execucao;
    Banda(Relatorio& r, TipoBanda t, double altura) : rel_(r), tipo_(t), altura_(altura) {}
    Elemento& novo(Elemento::Tipo t, double x, double y);

    Relatorio& rel_;
    TipoBanda tipo_;
    QString nome_;
    double altura_;
    Callback antes_;
    bool imprime_ = true;
    bool molduraTopo_ = false, molduraBase_ = false, molduraEsquerda_ = false,
         molduraDireita_ = false;
    double espessuraMoldura_ = 0.2;
    std::vector<std::unique_ptr<Elemento>> elementos_;
};

// Breaks when the expression's value changes from one row to the next, in the rows' order.
class Grupo {
  public:
    using Expressao = std::function<QVariant(const FonteDados&)>;
    Banda& cabecalho() { return *cabecalho_; }
    Banda& rodape() { return *rodape_; }

  private:
    friend class Relatorio;
    friend class Execucao;
    Grupo(Expressao e, std::unique_ptr<Banda> c, std::unique_ptr<Banda> r)
        : expressao_(std::move(e)), cabecalho_(std::move(c)), rodape_(std::move(r)) {}
    Expressao expressao_;
    std::unique_ptr<Banda> cabecalho_;
    std::unique_ptr<Banda> rodape_;
};

class Relatorio {
  public:
    explicit Relatorio(const QString& legenda = QString());
    ~Relatorio();
    Relatorio(const Relatorio&) = delete;
    Relatorio& operator=(const Relatorio&) = delete;

    // The preview's caption and the PDF's title.
    Relatorio& legenda(const QString& t);
    const QString& legenda() const { return legenda_; }

    ConfiguracaoPagina& pagina() { return pagina_; }
    // The font new elements start with.
    Fonte& fontePadrao() { return fontePadrao_; }

    // The rows of the detail band; not owned. With no source the detail band prints once.
    Relatorio& dados(FonteDados* fonte);
    FonteDados* dados() const { return fonte_; }

    // The band of each kind, created on first use with the height given (later calls return
    // the same band and leave its height alone).
    Banda& titulo(double altura = 0) { return banda(TipoBanda::Titulo, altura); }
    Banda& cabecalhoPagina(double altura = 0) { return banda(TipoBanda::CabecalhoPagina, altura); }
    Banda& cabecalhoColunas(double altura = 0) {
        return banda(TipoBanda::CabecalhoColunas, altura);
    }
    Banda& detalhe(double altura = 0) { return banda(TipoBanda::Detalhe, altura); }
    Banda& resumo(double altura = 0) { return banda(TipoBanda::Resumo, altura); }
    Banda& rodapePagina(double altura = 0) { return banda(TipoBanda::RodapePagina, altura); }
    Banda& banda(TipoBanda tipo, double altura = 0);

    // Groups nest in the order they are added (the first is the outermost).
    Grupo& grupo(const QString& campo, double alturaCabecalho = 0, double alturaRodape = 0);
    Grupo& grupo(Grupo::Expressao expressao, double alturaCabecalho = 0, double alturaRodape = 0);

    // Printed after each detail, one band per row of its own source; `posiciona` runs first
    // (to select the rows of the current master row).
    Banda& subDetalhe(FonteDados& fonte, double altura, std::function<void()> posiciona = {});

    // Runs at the start of every run, before any band (zeroing totals).
    Relatorio& aoIniciar(std::function<void()> f);

    Relatorio& exportacoes(int formatos);
    int exportacoes() const { return exportacoes_ | Exporta::Pdf; }

    // The clock of the date and time elements; unset, each run reads the current time.
    Relatorio& defineMomento(const QDateTime& m);

    // Walks the rows once and lays out every page.
    Modelo gera();
    // Lays out and shows the maximised preview; returns when it closes.
    void visualiza();
    // Lays out and prints at once on the named printer (empty: the default printer).
    void imprime(const QString& impressora = QString());

    // The row the band being printed shows (see Banda::valor).
    QVariant valor(const QString& campo) const;
    int paginaAtual() const { return paginaAtual_; }

  private:
    friend class Execucao;
    friend class Banda;

    QString legenda_;
    ConfiguracaoPagina pagina_;
    Fonte fontePadrao_;
    FonteDados* fonte_ = nullptr;
    std::vector<std::unique_ptr<Banda>> bandas_;  // one per kind but sub-details and groups
    std::vector<std::unique_ptr<Grupo>> grupos_;
    struct Sub {
        FonteDados* fonte;
        std::function<void()> posiciona;
        std::unique_ptr<Banda> banda;
    };
    std::vector<Sub> subs_;
    std::vector<std::function<void()>> aoIniciar_;
    int exportacoes_ = Exporta::Pdf;
    std::optional<QDateTime> momento_;

    // While a run lays out a band: where its values come from.
    const FonteDados* fonteAtual_ = nullptr;
    const QHash<QString, QVariant>* linhaGuardada_ = nullptr;
    int paginaAtual_ = 0;
};

}  // namespace plat::report
