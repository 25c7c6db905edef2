#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Pricing of the order screen's item lines: sizes, mixed items and the promotion. No widgets,
// no database: the caller hands the look-ups in.

// The prices of a product row.
struct PrecoProduto {
    QString codigo;
    QString nome;
    QString cozinha;  // CLAS
    double valor = 0;
    double cubagem = 0;  // promotional price; 0 = none
    double vgrande = 0, vfamilia = 0, vpequena = 0, peso = 0;
    // A pizza has a size price; PESO does not count.
    bool pizza() const { return vgrande > 0 || vfamilia > 0 || vpequena > 0; }
    // The sale price, promotional while the promotion is on and the product has one.
    double venda(bool promocao) const { return promocao && cubagem != 0 ? cubagem : valor; }
    // The column the size text's first character selects; none for any other.
    std::optional<double> doTamanho(const QString& tamanho) const;
};

// A composition row.
struct PrecoKit {
    QString codigo;
    QString nome;
    double valot = 0;
    QString cozinha;  // IMPFISCAL as a whole number
};

// Up to four flavour codes of a mixed code ("/12/15/"): the first 20 characters after the
// leading "/", each code ended by "/", integers zero-padded to six digits.
QStringList SaboresMisto(const QString& codigo);

// Where the three composers of the order screen differ.
struct RegraMisto {
    bool kits;         // "*" flavours are compositions
    bool focaTamanho;  // a pizza at flavours 1, 3 or 4 puts the focus in the size list
};
inline constexpr RegraMisto MistoMesas{true, true};
inline constexpr RegraMisto MistoTamanho{true, false};  // leaving the tables' size list
inline constexpr RegraMisto MistoBalcao{false, false};

struct ResultadoMisto {
    double preco = 0;  // the dearest flavour in the size, never below 0
    QString cozinha;   // the last flavour found decides; empty when none was
    QString nome;      // NomeMisto
    bool mostraTamanho = false;
    bool focaTamanho = false;
    bool ultimoPizza = false;  // the last flavour found is a pizza: the item is sized
    QStringList mensagens;     // one per flavour not found
};

using BuscaProduto = std::function<std::optional<PrecoProduto>(const QString& codigo)>;
using BuscaKit = std::function<std::optional<PrecoKit>(const QString& codigo)>;

// Prices a mixed code. `tamanho` is the size list's text, `tamanhoVisivel` whether the list is
// already showing (a pizza flavour shows it; from then on flavours take their size price).
ResultadoMisto ComporMisto(const QString& codigo, const QString& tamanho, bool tamanhoVisivel,
                           const RegraMisto& regra, const BuscaProduto& produto,
                           const BuscaKit& kit);
