-- Every statement of the program that reads or changes a history table, one a line, the pieces
-- the code adds (filters, columns) written out in each form it takes. PlanosTest prepares them on
-- a year of history and holds this list whole against the SQL in the sources.
select e.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = e.CODIGO) as NOME, e.HISTORICO, e.CAIXA, e.DATA, e.VALOR, e.SAIDA from ESTFIC e where e.CLIENTE = ? and e.CAIXA between ? and ? and e.NFISCAL is not null order by e.DATA, e.ID
select e.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = e.CODIGO) as NOME, e.HISTORICO, e.CAIXA, e.DATA, e.VALOR, e.SAIDA from ESTFIC e where e.CLIENTE = ? and e.CAIXA between ? and ? and e.NFISCAL is not null and e.HISTORICO starting with '*C' and trim(e.CODIGO) = ? order by e.DATA, e.ID
select e.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = e.CODIGO) as NOME, e.HISTORICO, e.DATA, e.ENTRADA, e.VALOR, e.NFISCAL from ESTFIC e where e.DATA between ? and ? and e.ENTRADA <> 0 and trim(e.CODIGO) <> '' order by e.DATA, e.ID
select e.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = e.CODIGO) as NOME, e.HISTORICO, e.DATA, e.ENTRADA, e.VALOR, e.NFISCAL from ESTFIC e where e.DATA between ? and ? and e.ENTRADA <> 0 and trim(e.CODIGO) <> '' and e.NFISCAL = ? order by e.DATA, e.ID
select e.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = e.CODIGO) as NOME, e.HISTORICO, e.DATA, e.SAIDA, e.VALOR, e.NFISCAL from ESTFIC e where e.DATA between ? and ? and e.SAIDA <> 0 and e.VEND is distinct from 1 and trim(e.CODIGO) <> '' order by e.DATA, e.ID
select e.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = e.CODIGO) as NOME, e.HISTORICO, e.DATA, e.SAIDA, e.VALOR, e.NFISCAL from ESTFIC e where e.DATA between ? and ? and e.SAIDA <> 0 and e.VEND is distinct from 1 and trim(e.CODIGO) <> '' and e.NFISCAL = ? and e.CODIGO = ? order by e.DATA, e.ID
select e.CODIGO, p.NOME, p.UNIDADE, e.HISTORICO, p.LOCACAO, e.DATA, p.CLASSE, e.SAIDA, p.CUSTO from ESTFIC e left join PRODUTOS p on p.ID = (select first 1 x.ID from PRODUTOS x where x.CODIGO = e.CODIGO) where e.CLIENTE = ? and e.DATA between ? and ? order by e.DATA, e.ID
delete from ContData
delete from DELIVERE where ID = ?
delete from DELIVERE where IDCABMESA = ?
delete from DESPLOJA where CAIXA = ? and (VALOR = 0 or VALOR is null)
delete from DespLoja
delete from ESTFIC where ID = ?
delete from ESTFIC where NFISCAL = ? and DATA = ? and PEDIDO = ?
delete from FATURA where NOTA = ?
delete from Fatura
delete from PAGARQ where ID = ?
delete from PagArq
delete from RECARQ where ID = ? and CODIGO = ?
delete from RECARQ where NFISCAL = ?
delete from RecArq
delete from SERVICO where CONTROLE = ?
delete from Sangria
delete from Servico
delete from estfic
delete from estfic where codigo = ?
insert into ESTSALDO (DATA, CODIGO, ENTRADAS, SAIDAS) select cast(? as date), m.CODIGO, coalesce(sum(m.ENT), 0), coalesce(sum(m.SAI), 0) from (select CODIGO, ENTRADAS as ENT, SAIDAS as SAI from ESTSALDO where DATA = ? union all select CODIGO, ENTRADA, SAIDA from ESTFIC where DATA >= ? and DATA < ? and CODIGO is not null) m group by m.CODIGO
select * from ESTFIC where CODIGO = ? and DATA >= ? and DATA <= ? order by DATA, ID
select 1 from CONTDATA where CAIXA = ?
select 1 from FATURA where NOTA = ?
select 1 from PAGARQ where ID = ?
select 1 from RECARQ where ID = ?
select 1 from RECARQ where ID = ? and CODIGO = ?
select CAIXA, DATA from CONTDATA where CAIXA is not null order by CAIXA
select CAIXA, DATA, CONTROLE, VALOR from SERVICO where CAIXA between ? and ? and TIPO = 2 order by ID + 0
select CAIXA, DATA, HISTORICO, VALOR from DESPLOJA where CAIXA between ? and ? order by CAIXA, ID
select CAIXA, DATA, SAIDA, VALOR from ESTFIC where CAIXA between ? and ? and VENDEDOR = ? and NFISCAL + 0 > 0 order by CAIXA, ID
select CAIXA, DUPLICATA, VALOR, JUROS, EMISSAO from RECARQ where CAIXA between ? and ? order by CAIXA, ID
select CAIXA, HORA, OPERADOR, MOTIVO, ACAO from LOG where CAIXA = ? order by ID + 0
select CAIXA, TERMINAL, VALOR from FATURA where NOTA = ?
select CAIXA, TIPO, sum(VALOR) from SERVICO where CAIXA between ? and ? and TIPO in (?, ?) group by CAIXA, TIPO
select CLIENTE, MOTOBOY, VALOR from DELIVERE where DATA = ? order by ID + 0
select CODIGO || '' as CODIGO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where CODIGO = ? and (DATA is null or DATA < ? or (DATA >= ? and DATA < ?)) group by 1
select CODIGO || '' as CODIGO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where DATA >= ? and DATA < ? group by 1
select m.CODIGO, p.NOME, p.CLASSE, p.CUSTO, m.SAI from (select CODIGO || '' as CODIGO, sum(SAIDA) as SAI from ESTFIC where DATA between ? and ? group by 1) m left join PRODUTOS p on p.ID = (select first 1 x.ID from PRODUTOS x where x.CODIGO = m.CODIGO) order by p.CLASSE, m.CODIGO
select m.CODIGO, p.NOME, p.CLASSE, p.CUSTO, m.SAI from (select CODIGO || '' as CODIGO, sum(SAIDA) as SAI from ESTFIC where DATA between ? and ? and CCUSTO = ? group by 1) m left join PRODUTOS p on p.ID = (select first 1 x.ID from PRODUTOS x where x.CODIGO = m.CODIGO) order by p.CLASSE, m.CODIGO
select CODIGO, CONTROLE as NOTA, DATA, CAIXA, VALOR from SERVICO where CODIGO = ? and TIPO = 9 and DATA between ? and ? order by ID + 0
select CODIGO, DUPLICATA from PAGARQ where ID = ? with lock
select CODIGO, ENTRADA, SAIDA from ESTFIC where ID = ? with lock
select CODIGO, NOME, EMISSAO, TIPO, NFISCAL from RECARQ where CODIGO = ? and EMISSAO between ? and ? and NFISCAL is not null
select CODIGO, VALOR, MOTOBOY from DELIVERE where ID = ?
select CONTROLE, TIPO, DATA, CODIGO, CAIXA, sum(VALOR) as TENT from SERVICO where CAIXA between ? and ? and CODIGO = ? and TIPO = 1 group by CAIXA, CONTROLE, CODIGO, TIPO, DATA order by CAIXA, CONTROLE
select DATA, CAIXA, ABERTURA from CONTDATA where CAIXA between ? and ? order by ID + 0
select DATA, HISTORICO, DEBITO, CREDITO from VALES where CODIGO = ? and DATA between ? and ? order by ID + 0
select DATA, NOTA, VALOR from FATURA where CAIXA = ? and TERMINAL = ? order by ID + 0
select DATA, PEDIDO, HISTORICO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where CODIGO = ? and DATA between ? and ? group by DATA, PEDIDO, HISTORICO, ENTRADA order by DATA, ENTRADA, PEDIDO, HISTORICO
select DC, VALOR from SANGRIA where CAIXA = ? and TERMINAL = ? order by ID + 0
select DUPLICATA, VALOR, JUROS from RECARQ where CAIXA = ? and TERMINAL = ? order by ID + 0
select DUPLICATA, VENCIMENTO, VALOR, JUROS, VALOR3 from RECARQ where CAIXABAIXA = ? order by ID + 0
select E.CODIGO || '', sum(E.SAIDA), sum(E.SAIDA * E.VALOR), min(E.ID) from ESTFIC E where E.CAIXA between ? and ? and E.SAIDA <> 0 and E.VEND is null and E.CODIGO is not null and E.CODIGO <> '' group by 1 order by 4
select E.CODIGO, E.HISTORICO, E.SAIDA, E.VALOR, (select first 1 P.NOME from PRODUTOS P where P.CODIGO = E.CODIGO) from ESTFIC E where E.NFISCAL = ? and E.DATA = ? order by E.ID + 0
select E.CODIGO, E.HISTORICO, E.SAIDA, E.VALOR, (select first 1 P.NOME from PRODUTOS P where P.CODIGO = E.CODIGO), (select first 1 P.CLASSE from PRODUTOS P where P.CODIGO = E.CODIGO) from ESTFIC E where E.CAIXA = ? and E.NFISCAL + 0 > 0 and E.TERMINAL = ? and E.VEND is null order by E.ID + 0
select E.DATA, E.CODIGO, E.VALOR, E.SAIDA, P.NOME from ESTFIC E join PRODUTOS P on P.CODIGO = E.CODIGO where E.NFISCAL = ? and E.PEDIDO = ? and E.DATA = ? order by E.ID + 0
select E.NFISCAL, E.SAIDA, E.VALOR, (select first 1 P.NOME from PRODUTOS P where P.CODIGO = E.CODIGO) from ESTFIC E where E.CAIXA = ? and E.TERMINAL = ? and E.NFISCAL + 0 > 0 and E.VEND is null and exists (select 1 from PRODUTOS P where P.CODIGO = E.CODIGO) order by E.ID + 0
select first 1 1 from RECARQ where CODIGO = ? and BAIXA is null
select HISTORICO, VALOR from DESPLOJA where CAIXA = ? and TERMINAL = ? order by ID + 0
select HISTORICO, min(DATA) as DATA, sum(SAIDA) as QUAN, sum(SAIDA * VALOR) as TOTAL from ESTFIC where DATA between ? and ? and SAIDA <> 0 and (CODIGO is null or CODIGO = '') group by HISTORICO order by 3 desc, 1
select HORA, OPERADOR, ACAO from HISTORICO order by ID
select ID from FATURA where NOTA = ? with lock
select ID, DATA, HISTORICO, DEBITO, CREDITO, DESP from CAIXA where CONTA = ? and DATA between ? and ? order by DATA, DEBITO, ID
select ID, DUPLICATA, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR from RECARQ where CODIGO = ? order by DUPLICATA, ID
select NFISCAL, DUPLICATA, VALOR from RECARQ where CAIXA = ? and TERMINAL = ? and NFISCAL is not null order by ID + 0
select NFISCAL, sum(VALOR) from RECARQ where NFISCAL between ? and ? group by NFISCAL
select NOTA, DATA, CLIENTE, VALOR, VENDEDOR from FATURA where CAIXA = ? order by NOTA + 0
select TIPO, CONTROLE, VALOR from SERVICO where CAIXA = ? and TERMINAL = ? order by ID + 0
select coalesce(DESP, 0) as DESP, sum(coalesce(DEBITO, 0) + coalesce(CREDITO, 0)) as TOTAL from CAIXA where DATA between ? and ? group by 1
select count(*) as N from CONTDATA where CAIXA = ?
select count(*) as N from DELIVERE where ID = ?
select m.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = m.CODIGO), m.DATA, m.QUAN, m.TOTAL from (select e.CODIGO || '' as CODIGO, min(e.DATA) as DATA, sum(e.SAIDA) as QUAN, sum(e.SAIDA * coalesce(e.VALOR, 0)) as TOTAL from ESTFIC e where e.DATA between ? and ? and e.SAIDA <> 0 and trim(e.CODIGO) <> '' group by 1) m order by m.QUAN desc, m.CODIGO
select m.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = m.CODIGO), m.DATA, m.QUAN, m.TOTAL from (select e.CODIGO || '' as CODIGO, min(e.DATA) as DATA, sum(e.SAIDA) as QUAN, sum(e.SAIDA * coalesce(e.VALOR, 0)) as TOTAL from ESTFIC e where e.DATA between ? and ? and e.SAIDA <> 0 and trim(e.CODIGO) <> '' and e.VENDEDOR = ? group by 1) m order by m.QUAN desc, m.CODIGO
select e.CODIGO, (select first 1 NOME from PRODUTOS where CODIGO = e.CODIGO), e.SAIDA, e.VALOR from ESTFIC e where e.NFISCAL = ? and e.PEDIDO = ? order by e.ID + 0
select e.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = e.CODIGO), e.VALOR, e.SAIDA from ESTFIC e where e.CAIXA = ? and e.NFISCAL is not null order by e.ID + 0
select e.CODIGO, e.DATA, e.CAIXA, sum(e.SAIDA) as SAI, e.VALOR, p.NOME from ESTFIC e left join PRODUTOS p on p.CODIGO = e.CODIGO where e.VENDEDOR = ? and e.CAIXA between ? and ? group by e.CODIGO, e.DATA, e.CAIXA, e.VALOR, p.NOME order by e.CODIGO, e.DATA, e.CAIXA, e.VALOR
select e.CODIGO, e.DATA, e.CAIXA, sum(e.SAIDA) as SAI, e.VALOR, p.NOME from ESTFIC e left join PRODUTOS p on p.CODIGO = e.CODIGO where e.VENDEDOR = ? and e.CAIXA between ? and ? and e.CODIGO = ? group by e.CODIGO, e.DATA, e.CAIXA, e.VALOR, p.NOME order by e.CODIGO, e.DATA, e.CAIXA, e.VALOR
select e.CODIGO, p.NOME, p.UNIDADE, p.FORNECEDOR, p.CUSTO, sum(e.ENTRADA) as ENT, sum(e.SAIDA) as SAI from ESTFIC e join PRODUTOS p on p.CODIGO = e.CODIGO where p.FORNECEDOR = ? and e.DATA between ? and ? group by e.CODIGO, p.NOME, p.UNIDADE, p.FORNECEDOR, p.CUSTO order by e.CODIGO
select e.SAIDA, e.VALOR, p.NOME from ESTFIC e left join PRODUTOS p on p.CODIGO = e.CODIGO where e.DATA = ? and e.HISTORICO starting with '#DELI' order by e.CODIGO, e.ID
select f.NOTA, f.DATA, cli.NOME, f.VALOR, d.NOME as ENTREGADOR, f.DELYTAXA from FATURA f left join CLIENTES cli on cli.CODIGO = f.COMANDA left join DELICAD d on d.CODIGO = f.DELYENTREGA where f.CAIXA = ? and f.DELYENTREGA > 0 order by f.NOTA + 0
select first 1 COMANDA from FATURA where NOTA = ? order by ID + 0 desc
select first 1 DATA from CONTDATA where CAIXA = ?
select first 1 DATA from ESTFIC where CAIXA = ? and TERMINAL = ? order by ID + 0
select first 1 DATA, ABERTURA, OPERADOR from CONTDATA where CAIXA = ? order by ID + 0
select first 1 ID from ESTFIC where CODIGO = ?
select first 1 ID from PAGARQ where DUPLICATA = ?
select first 200 ID, NOTA, DATA, CAIXA, COMANDA from FATURA order by ID desc
select first 200 ID, NOTA, DATA, CAIXA, COMANDA from FATURA order by NOTA desc
select min(C.DATA), C.CAIXA from CONTDATA C where C.CAIXA > 0 and exists (select 1 from ESTFIC E where E.CAIXA = C.CAIXA) group by C.CAIXA order by 1 desc, 2 desc
select p.CODIGO, p.NOME, p.UNIDADE, p.CLASSE, p.FORNECEDOR, p.VALOR, p.CUSTO, m.ENT, m.SAI from (select CODIGO || '' as CODIGO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where DATA between ? and ? group by 1) m join PRODUTOS p on p.CODIGO = m.CODIGO where 1 = 1 order by p.CLASSE, p.NOME, p.CODIGO
select p.CODIGO, p.NOME, p.UNIDADE, p.CLASSE, p.FORNECEDOR, p.VALOR, p.CUSTO, m.ENT, m.SAI from (select CODIGO || '' as CODIGO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where DATA between ? and ? group by 1) m join PRODUTOS p on p.CODIGO = m.CODIGO where 1 = 1 and p.CLASSE = ? order by p.CLASSE, p.NOME, p.CODIGO
select p.NOME, e.SAIDA, e.VALOR from ESTFIC e join PRODUTOS p on p.CODIGO = e.CODIGO where e.CAIXA = ? order by e.ID + 0
select p.NOME, e.SAIDA, e.VALOR from ESTFIC e join PRODUTOS p on p.CODIGO = e.CODIGO where e.CAIXA = ? and e.VENDEDOR = ? and p.CLASSE = ? order by e.ID + 0
select s.CAIXA, (select first 1 d.DATA from CONTDATA d where d.CAIXA = s.CAIXA order by d.ID + 0) as DATA, s.TERMINAL, s.HISTORICO, s.VALOR, s.DC from SANGRIA s where s.CAIXA between ? and ? order by s.ID + 0
select sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where CODIGO = ?
select sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where CODIGO = ? and DATA <= ?
select sum(coalesce(CREDITO, 0) - coalesce(DEBITO, 0)) as SALDO from CAIXA where CONTA = ? and DATA < ?
select sum(coalesce(DEBITO, 0) - coalesce(CREDITO, 0)) as SALDO from VALES where CODIGO = ?
select sum(coalesce(DEBITO, 0) - coalesce(CREDITO, 0)) as SALDO from VALES where CODIGO = ? and DATA < ?
update CLIENTES c set LIMITE = coalesce((select sum(case when r.EMISSAO is not null and r.VENCIMENTO is not null and r.BAIXA is not null then 0 else (case when r.EMISSAO is not null and (r.BAIXA is null or coalesce(trim(r.NOME), '') = coalesce(trim(c.NOME), '')) then coalesce(r.VALOR, 0) else 0 end) - (case when r.BAIXA is not null then coalesce(r.VALOR, 0) else 0 end) end) from RECARQ r where r.CODIGO = c.CODIGO), 0)
update ESTFIC set DATA = ?, HISTORICO = ?, ENTRADA = ?, SAIDA = ? where ID = ?
update PAGARQ set DUPLICATA = ?, NOME = ?, BANCO = ?, CODIGO = ?, VALOR = ?, BAIXA = ? where ID = ?
update RECARQ set BAIXA = ?, TIPO = ?, CAIXABAIXA = ?, BANCO = ?, VALOR3 = VALOR, VENCIMENTO = coalesce(VENCIMENTO, EMISSAO) where CODIGO = ? and BAIXA is null
update RecArq set caixa = '0',caixaBaixa = '0'
update SERVICO set TIPO = ?, CAIXA = ? where CONTROLE = ? and TIPO = ?
update estfic set caixa = '0'
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from RECARQ where BAIXA between ? and ? order by BAIXA, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from RECARQ where BAIXA between ? and ? and CODIGO = ? and TIPO = ? and DUPLICATA starting with ? and BAIXA is null order by BAIXA, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from RECARQ where EMISSAO between ? and ? order by EMISSAO, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from RECARQ where EMISSAO between ? and ? and CODIGO = ? and TIPO = ? and DUPLICATA starting with ? and BAIXA is null order by EMISSAO, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from RECARQ where VENCIMENTO between ? and ? order by VENCIMENTO, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from RECARQ where VENCIMENTO between ? and ? and CODIGO = ? and TIPO = ? and DUPLICATA starting with ? and BAIXA is null order by VENCIMENTO, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from PAGARQ where BAIXA between ? and ? order by BAIXA, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from PAGARQ where BAIXA between ? and ? and CODIGO = ? and TIPO = ? and DUPLICATA starting with ? and BAIXA is null order by BAIXA, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from PAGARQ where EMISSAO between ? and ? order by EMISSAO, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from PAGARQ where EMISSAO between ? and ? and CODIGO = ? and TIPO = ? and DUPLICATA starting with ? and BAIXA is null order by EMISSAO, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from PAGARQ where VENCIMENTO between ? and ? order by VENCIMENTO, ID
select DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO from PAGARQ where VENCIMENTO between ? and ? and CODIGO = ? and TIPO = ? and DUPLICATA starting with ? and BAIXA is null order by VENCIMENTO, ID
select NOTA from FATURA where NOTA = ?
