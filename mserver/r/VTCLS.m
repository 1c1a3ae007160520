VTCLS ; Veltar reference server: the fixed class table
 ; Class and member names sent by a client are only looked up here; they never become code.
 ; Line form: class;member;kind;target;arguments;columns
 ;   kind M method (target label, number of arguments), Q query (also number of columns),
 ;   P property (target: record field number, or K and the key part), S stored class
 ;   (target: global root; arguments: number of key parts "||"-separated).
 quit
 ;
load ; reads the table into %vt("cls",class,member) and %vt("cls",class) of stored classes
 new i,t,c,m
 for i=1:1 set t=$text(tab+i) quit:t'[";;"  do
 . set t=$extract(t,$find(t,";;"),$length(t)),c=$piece(t,";",1),m=$piece(t,";",2)
 . if $piece(t,";",3)="S" set %vt("cls",c)=$piece(t,";",4,5) quit
 . set %vt("cls",c,m)=$piece(t,";",3,6)
 quit
 ;
tab ; the classes of the server
 ;;VT.Windows;Xecute;M;xecute^VTXEC;1
 ;;VT.Windows;KkrSuche;Q;partners^VTQRY;5;5
 ;;VT.WazugJour;getliste;M;select^VTJOUR;6
 ;;VT.XW;Liste;Q;rows^VTJOUR;1;1
 ;;VT.ParPersEdv;;S;^PERS;2
 ;;VT.ParPersEdv;Passwort;P;1
 ;;VT.ParPersEdv;AKTIV;P;2
 ;;VT.ParPersEdv;FAJN;P;3
 ;;VT.ParPersEdv;PNAME;P;4
 ;;VT.ParPersEdv;PNR;P;5
 ;;VT.ParPersEdv;ABTNR;P;6
 ;;VT.ParPersEdv;DW;P;7
 ;;VT.ParPersEdv;BERGRP;P;8
 ;;VT.ParPersEdv;PNAMELogicalToODBC;M;display^VTQRY;1
 ;;VT.ParPersEdv;UserViaPasswort;Q;users^VTQRY;3;1
 ;;VT.ParPersAbt;;S;^PABT;2
 ;;VT.ParPersAbt;abtbez;P;1
 ;;VT.ParPersAbt;ABTNR;P;K2
 ;;VT.ParPersAbt;HAbtNr;P;2
 ;;VT.ParPersAbt;ABTBEZlogicaltoodbc;M;display^VTQRY;1
 ;;VT.PersBasis;;S;^PBAS;2
 ;;VT.PersBasis;Fax;P;1
 ;;VT.PersBasis;EMail;P;2
 ;;VT.PersBasis;EMailLogicalToODBC;M;display^VTQRY;1
 ;;VT.KassaSW;;S;^KASSA;1
 ;;VT.KassaSW;Firma;P;1
 ;;VT.KassaSW;FIL;P;2
 ;;VT.KassaSW;ip;P;3
 ;;VT.KassaSW;PORT;P;4
 ;;VT.KassaSW;NAMESPACE;P;5
 ;;VT.KassaSW;Type;P;6
 ;;VT.KassaSW;sys_ID;P;K1
 ;;VT.KassaSW;ConnStrg;Q;servers^VTQRY;2;2
 ;;VT.KontoSammelKontoKreis;SaKontoBez;Q;accounts^VTQRY;4;2
 ;;VT.ParKundenGruppen;Gruppen;Q;groups^VTQRY;3;2
 ;;GUIVELTAR.Menue;getStandorte;M;locations^VTQRY;1
 ;;GUIVELTAR.Menue;getDeviceStandort;M;device^VTQRY;1
 ;
class(c) ; checks that the class exists (error 3)
 if c=""!'$data(%vt("cls",c)) do fail^VTSES(3,"Unbekannte Klasse: "_$$short^VTUTL(c))
 quit
 ;
member(c,m,kind) ; the table entry of a member of the given kind (error 4 when there is none)
 new t
 set t=$select(m="":"",1:$get(%vt("cls",c,m)))
 if $piece(t,";",1)'=kind do fail^VTSES(4,"Unbekanntes Element: "_$$short^VTUTL(m))
 quit:$quit t
 quit
 ;
stored(c) ; global root and number of key parts of a stored class; "" for other classes
 quit $get(%vt("cls",c))
