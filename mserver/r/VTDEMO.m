VTDEMO ; Veltar reference server: demo data of a new database
 ;
 ; Fills the globals of docs/globals.md with a small German merchandise business: two companies,
 ; persons, locations, the server list, article groups and articles, suppliers and customers, and
 ; a goods-receipt journal of the 90 days up to the day of loading (booked through ^VTGEN); each
 ; start of the server adds the receipts of the days since (current), so that the demo always shows
 ; today's receipts. docs/demo-data.md lists the values that tests rely on. Texts are stored in the 7-bit form
 ; ("[pfel", "Stra~e"); the tables below are ";;" data lines read with $text.
 quit
 ;
load(port) ; loads the demo data into a new, empty database; port: the listener's port for the server list
 new $etrap
 set $etrap="write ""VTDEMO: "",$zstatus,!"
 if $data(^FA)!$data(^AR)!$data(^WZ) write "VTDEMO: the database already holds data, nothing loaded",! quit
 do head,pers,places,kassa(port),cat(1),cat(2),journal(+$horolog)
 quit
 ;
head ; installation header, companies and their branches
 set ^FA(0)="Veltar Demo`"_$zdate($horolog,"YYYY")_"`EUR"
 set ^FA(1)="Veltar Handels GmbH`M}nchen",^FA(1,"FIL",0)="Zentrale",^FA(1,"FIL",1)="Filiale Nord"
 set ^FA(2)="Veltar Getr{nke KG`Augsburg",^FA(2,"FIL",0)="Zentrale"
 quit
 ;
pers ; persons of both companies with their base records and departments
 new t,n,i,f
 set n=$$tab("PE",.t)
 for i=1:1:n set f=$piece(t(i),";") do
 . set ^PERS(f,$piece(t(i),";",2))=$translate($piece(t(i),";",3,10),";","`")
 . set ^PBAS(f,$piece(t(i),";",7))=$translate($piece(t(i),";",11,12),";","`")
 set n=$$tab("PA",.t)
 for f=1,2 for i=1:1:n set ^PABT(f,$piece(t(i),";"))=$translate($piece(t(i),";",2,3),";","`")
 quit
 ;
places ; work-place locations of the companies and the locations of devices
 new t,n,i
 set n=$$tab("SO",.t) for i=1:1:n set ^STANDORT($piece(t(i),";"),$piece(t(i),";",2))=$piece(t(i),";",3)
 set n=$$tab("DV",.t) for i=1:1:n set ^STANDDEV($piece(t(i),";"))=$piece(t(i),";",2)
 quit
 ;
kassa(port) ; server list: type 0 entries of the companies and branches, one archive entry of type 1
 new t,n,i,x
 set n=$$tab("KA",.t)
 for i=1:1:n set x=t(i),^KASSA($piece(x,";"))=$translate($piece(x,";",2,3)_";127.0.0.1;"_port_";VELTAR;"_$piece(x,";",4,5),";","`")
 quit
 ;
cat(f) ; master data of company f (sizes from the CO table, its last line for companies not listed)
 new t,n,i,c,w,kg
 set n=$$tab("CO",.t)
 for i=1:1:n set c=t(i) quit:$piece(c,";")=f
 do groups(f),accts(f),words(.w)
 for i=1:1:$piece(c,";",2) do supp(f,i,.w)
 set n=$$tab("KG",.kg)
 for i=1:1:$piece(c,";",3) do cust(f,i,.w,.kg)
 do arts(f,$piece(c,";",4),$piece(c,";",2))
 quit
 ;
groups(f) ; main groups with their subgroups, and the departments of articles
 new t,n,i,j,x
 set n=$$tab("HG",.t)
 for i=1:1:n set x=t(i),^HGRP(f,$piece(x,";"))=$piece(x,";",2) for j=1:1:$length($piece(x,";",4),"/") do
 . if $piece($piece(x,";",4),"/",j)'="" set ^UGRP(f,$piece(x,";"),j)=$piece($piece(x,";",4),"/",j)
 set n=$$tab("AB",.t) for i=1:1:n set ^ABT(f,$piece(t(i),";"))=$piece(t(i),";",2)
 quit
 ;
accts(f) ; collective accounts of suppliers and customer groups
 new t,n,i
 set n=$$tab("SK",.t) for i=1:1:n set ^SAKO(f,"L",$piece(t(i),";"))=$piece(t(i),";",2)
 set n=$$tab("KG",.t) for i=1:1:n set ^KGRP(f,$piece(t(i),";"))=$piece(t(i),";",2)_"`"_$piece(t(i),";",3)
 quit
 ;
words(w) ; reads the word lists ("/"-separated data lines) into w(label,1..n) with w(label)=n
 new t,n,i,j,l,k,all
 set all="SN VN TR FO STR C12 C13 C14 KC"
 for k=1:1:$length(all," ") set l=$piece(all," ",k),n=$$tab(l,.t),w(l)=0 do
 . for i=1:1:n for j=1:1:$length(t(i),"/") set w(l)=w(l)+1,w(l,w(l))=$piece(t(i),"/",j)
 quit
 ;
supp(f,i,w) ; stores supplier i of company f: surname and trade, two in eleven on the accounts 13 (EU) and 14 (outside the EU)
 new acc,who,trade,name,city
 set acc=$select(i#11=8:13,i#11=10:14,1:12),who=$$pick(.w,"SN",i),trade=$$pick(.w,"TR",i\w("SN")+i)
 set name=who_" "_trade_" "_$$pick(.w,"FO",i),city=$$pick(.w,"C"_acc,i*7)
 set ^B(f,"L",$$lnr(i),1)=$$kbez(who_" "_$piece(trade," "))_"`"_name_"`"_$$plz(city,i)_"`"_$$street(.w,i)_"`"_$piece(city," ",2,9)_"`"_acc
 quit
 ;
cust(f,i,w,kg) ; stores customer i of company f (kg: lines of the KG table): every ninth in the inactive group, the others in turn GH EH GA P
 new g,pat,name,city
 set g=kg($select(i#9=0:5,1:i#4+1)),pat=$piece($piece(g,";",4),"/",i\4#$length($piece(g,";",4),"/")+1)
 set name=$$fill(pat,$$pick(.w,"SN",i*7+3),$$pick(.w,"VN",i)),city=$$pick(.w,"KC",i*7)
 set ^B(f,"K",i*17+20000,1)=$$kbez(name)_"`"_name_"`"_$piece(city," ")_"`"_$$street(.w,i+3)_"`"_$piece(city," ",2,9)_"`"_$piece(g,";")
 quit
 ;
arts(f,hg,nl) ; articles of company f from the product table (main group hg only, when given); suppliers 1 to nl deliver them
 new t,n,i,j,x,k,cnt,ab
 set n=$$tab("HG",.t) for i=1:1:n set ab($piece(t(i),";"))=$piece(t(i),";",3)
 set n=$$tab("PR",.t),k=0
 for i=1:1:n set x=t(i) if hg=""!($piece(x,";")=hg) for j=1:1:$length($piece(x,";",6),"/") do
 . set k=k+1 do art(f,x,$piece($piece(x,";",6),"/",j),k,.cnt,ab($piece(x,";")),$$lnr(k*13#nl+1))
 quit
 ;
art(f,x,var,k,cnt,abt,lnr) ; stores article k: product line x in variant var ("text:price"); numbers count per main group and subgroup
 new hg,ug,desc,ek
 set hg=$piece(x,";"),ug=$piece(x,";",2),cnt(hg,+ug)=$get(cnt(hg,+ug))+1
 set desc=$piece(x,";",5)_$select($piece(var,":")="":"",1:" "_$piece(var,":"))
 set ek=+$select($piece(var,":",2)'="":$piece(var,":",2),1:$piece(x,";",4))
 set ^AR(f,(hg*100000)+(ug*1000)+cnt(hg,+ug))=desc_"`"_hg_"`"_ug_"`"_abt_"`"_lnr_"`"_$$aktiv(k)_"`"_$extract("JNABC",k#5+1)_"`"_ek_"`"_$piece(x,";",3)
 quit
 ;
current(today) ; adds the receipts of the days since the demo journal's last day up to today ($H), as load books them; not on other databases
 new $etrap,t,n,i,days
 set $etrap="write ""VTDEMO: "",$zstatus,!"
 if $piece($get(^FA(0)),"`")'="Veltar Demo" quit
 set n=$$tab("BR",.t),days=0
 for i=1:1:n set days=$$catchup($piece(t(i),";"),$piece(t(i),";",2),$piece(t(i),";",3),today)
 if days write "VTDEMO: the demo journal now reaches ",$zdate(today,"DD.MM.YYYY")," (",days," days added)",!
 quit
 ;
catchup(f,b,seed,today) ; books the days after the branch's last receipt up to today, at most the last 90; returns how many
 new g,ix,skip,last,first,d
 set last=$order(^WZ(f,b,""),-1)
 if last=""!(last'<today) quit 0
 set first=$select(last<(today-89):today-89,1:last+1)
 if (f=1)&(b=0) do aix(f,.ix,.skip)
 for d=first:1:today do open^VTGEN(.g,f,b,seed+d,0,.skip),day^VTGEN(.g,d,$$rnd^VTGEN(.g,21)+10)
 quit today-first+1
 ;
journal(today) ; goods-receipt journal of the 90 days up to today for each branch of the BR table
 new t,n,i
 set n=$$tab("BR",.t)
 for i=1:1:n do branch($piece(t(i),";"),$piece(t(i),";",2),$piece(t(i),";",3),today)
 quit
 ;
branch(f,b,seed,today) ; 10 to 30 generated receipts a day; company 1 branch 0 starts its last 7 days with the special rows
 new g,ix,skip,sonder,off
 set sonder=(f=1)&(b=0)
 if sonder do aix(f,.ix,.skip)
 do open^VTGEN(.g,f,b,seed,0,.skip)
 if sonder do opening(.g,.ix)
 for off=-89:1:0 do:sonder special(.g,.ix,today+off,-off) do day^VTGEN(.g,today+off,$$rnd^VTGEN(.g,21)+10)
 quit
 ;
aix(f,ix,skip) ; articles of company f by description; skip marks those kept for the special rows
 new art,t,n,i
 set art="" for  set art=$order(^AR(f,art)) quit:art=""  set ix($piece(^AR(f,art),"`"))=art
 set n=$$tab("OP",.t) for i=1:1:n set skip(ix($piece(t(i),";")))=1
 set n=$$tab("FX",.t) for i=1:1:n set skip(ix($piece(t(i),";",2)))=1
 quit
 ;
opening(g,ix) ; opening stock of the articles kept for the special rows
 new t,n,i,art
 set n=$$tab("OP",.t)
 for i=1:1:n set art=ix($piece(t(i),";")),g("q",art)=$piece(t(i),";",2),g("d",art)=$piece(t(i),";",3),g("w",art)=g("q",art)*g("d",art)
 quit
 ;
special(g,ix,date,back) ; the special rows of one day (back: days before loading): literal rows on the day of loading, then booked ones
 new t,n,i,art,seq
 if 'back set n=$$tab("FX",.t) for i=1:1:n set art=ix($piece(t(i),";",2)),seq=$$seq^VTGEN(.g,date) do
 . set ^WZ(1,0,date,seq)=$piece(t(i),";")_"`"_art_"`"_$piece(t(i),";",3),^WZA(1,0,art,date,seq)=""
 set n=$$tab("SP",.t)
 for i=1:1:n if $piece(t(i),";")=back do sprow(.g,.ix,date,t(i))
 quit
 ;
sprow(g,ix,date,x) ; books one line x of the SP table: LNR from the article except for corrections
 new art,typ,tail
 set typ=$piece(x,";",2),art=ix($piece(x,";",3))
 set tail=$select(typ="KO":"",1:g("lnr",art))_"`"_$translate($piece(x,";",6,8),";","`")_"`"_g("per",art)_"`"_$piece(x,";",9)
 do book^VTGEN(.g,date,typ,art,$piece(x,";",4),$piece(x,";",5),tail)
 quit
 ;
tab(lbl,t) ; reads the ";;" data lines after label lbl into t(1..n) and returns n
 new i,x
 kill t
 for i=1:1 set x=$text(@(lbl_"+"_i_"^VTDEMO")) quit:$extract(x,1,3)'=" ;;"  set t(i)=$extract(x,4,$length(x))
 quit i-1
 ;
pick(w,l,i) ; entry i of word list l, counted round
 quit w(l,i#w(l)+1)
 ;
lnr(i) ; number of supplier i
 quit i*173+10000
 ;
aktiv(k) ; AKTIV of article k: mostly J, some N (no longer sold) and Z (to be withdrawn)
 quit $select(k#17=5:"N",k#29=11:"Z",1:"J")
 ;
plz(city,i) ; postcode near the one of city ("12345 Name"), varied by i
 quit $extract(100000+$piece(city," ")+(i#40),2,6)
 ;
street(w,i) ; street and house number
 quit $$pick(.w,"STR",i*5)_" "_(i*37#97+1)
 ;
fill(pat,who,vn) ; customer name from a pattern: %N the surname, %V the first name
 if pat["%N" set pat=$piece(pat,"%N")_who_$piece(pat,"%N",2)
 if pat["%V" set pat=$piece(pat,"%V")_vn_$piece(pat,"%V",2)
 quit pat
 ;
kbez(x) ; short name KBEZ: search key of x, at most 18 characters, no trailing blank
 set x=$extract($$key(x),1,18)
 quit $select($extract(x,$length(x))=" ":$extract(x,1,$length(x)-1),1:x)
 ;
key(x) ; search key of a 7-bit text: upper case with umlauts spelled out (AE OE UE SS)
 new i,c,r
 set r="" for i=1:1:$length(x) set c=$extract(x,i),r=r_$select("[{"[c:"AE","\|"[c:"OE","]}"[c:"UE",c="~":"SS",1:c)
 quit $zconvert(r,"U")
 ;
PE ; persons: company;code;Passwort;AKTIV;FAJN;PNAME;PNR;ABTNR;DW;BERGRP;Fax;EMail
 ;;1;ADM;geheim;J;J;Adler, Dagmar;1001;1;210;1;089 4711-299;d.adler@veltar.example
 ;;1;M]L;kasse1;J;N;M}ller, J}rgen;1002;2;231;3;089 4711-239;j.mueller@veltar.example
 ;;1;OTT;alt99;N;N;Otto, Gerhard;1003;3;245;3;;
 ;;1;KLE;Lager7;J;J;Klein, Sabine;1004;3;246;2;089 4711-249;s.klein@veltar.example
 ;;2;ADM;geheim;J;J;Wei~, Thomas;2001;1;110;1;0821 5566-19;t.weiss@veltar.example
 ;;2;BEC;fass22;J;N;Becker, Lena;2002;2;120;3;0821 5566-19;l.becker@veltar.example
PA ; departments of persons (both companies): ABTNR;abtbez;HAbtNr
 ;;1;Gesch{ftsleitung;
 ;;2;Verkauf;1
 ;;3;Lager;1
 ;;4;Buchhaltung;1
SO ; work-place locations: company;code;name
 ;;1;01;Verkauf
 ;;1;02;Lager
 ;;1;03;B}ro
 ;;2;01;Verkauf
 ;;2;02;Lager
DV ; locations of devices: device;location code
 ;;KASSE1;01
 ;;LAGER-PC;02
 ;;BUERO;03
KA ; server list: entry;Firma;FIL;Type;name
 ;;0;1;0;0;Zentrale
 ;;1;1;1;0;Filiale Nord
 ;;2;2;0;0;Getr{nke KG
 ;;9;1;0;1;Archiv
CO ; size of a company's master data: company;suppliers;customers;main group of its articles (empty: all)
 ;;1;600;48;
 ;;2;40;12;2
 ;;*;120;24;
HG ; main groups: code;name;department of their articles;subgroups
 ;;1;Obst und Gem}se;1;Obst/Gem}se/Salate und Kr{uter
 ;;2;Getr{nke;2;Wasser/S{fte/Bier/Wein und Sekt/Spirituosen
 ;;3;Backwaren;1;Brot/Kleingeb{ck/Kuchen
 ;;4;Molkereiprodukte;1;Milch und Sahne/K{se/Joghurt und Quark/Butter und Fette
 ;;5;Drogerie;4;K|rperpflege/Waschmittel/Papierwaren
 ;;6;Haushalt;5;Reinigung/K}chenbedarf/Garten und Hof
 ;;7;Tiefk}hl;6;
 ;;8;Konserven;3;Gem}se und Obst/Fisch/Fertiggerichte/\le und Essig/Kaffee und Tee
AB ; departments of articles: code;name
 ;;1;Frischeabteilung
 ;;2;Getr{nkemarkt
 ;;3;Trockensortiment
 ;;4;Drogerie
 ;;5;Haushalt und Garten
 ;;6;Tiefk}hlung
SK ; collective accounts of suppliers: code;description
 ;;12;Lieferanten Inland
 ;;13;Lieferanten EU
 ;;14;Lieferanten Drittl{nder
KG ; customer groups: code;description;active;name patterns (%N surname, %V first name)
 ;;GH;Gro~handel;J;%N Gro~handel GmbH/%N Gastro-Service KG
 ;;EH;Einzelhandel;J;%N Markt e.K./Lebensmittel %N/Dorfladen %N
 ;;GA;Gastronomie;J;Gasthof %N/Restaurant %N/Bistro %N
 ;;P;Privatkunden;J;%N, %V
 ;;AL;Altkunden (gesperrt);N;%N & S|hne
OP ; opening stock of the articles kept for the special rows: article;quantity;average cost price
 ;;Spargel wei~ 1kg;10;6
 ;;Blumenerde 40l;30;3.6
 ;;Grillkohle 10kg;12;7.5
 ;;Standmixer 1000W;5;150
 ;;Heidelbeeren 250g;10;2
 ;;Gie~kanne 10l;25;5.9
 ;;Kaffee gemahlen 500g;20;5
FX ; literal rows at the start of the day of loading (company 1, branch 0): TYP;article;fields MENGE to STAND
 ;;KO;Kerzen wei~ 10 St;```````````PCK`06:02 ADM
 ;;WE;Kaffee Crema 1kg;10`100.5`9.99`10`100`1000`10173`4711001`4500815`3`1`PCK`06:05 ADM
 ;;WE;Taschent}cher 10x10;24`22.8`.95`.95`72`68.4`10519`4711002`````06:09 M]L
SP ; booked special rows of company 1, branch 0: days before loading;TYP;article;MENGE;price (value when MENGE is 0);LSNR;BENR;BEPOS;STAND
 ;;6;WE;Spargel wei~ 1kg;30;9;4711101;4500901;1;06:04 KLE
 ;;5;KO;Blumenerde 40l;0;-2.4;;;;06:06 ADM
 ;;4;RE;Grillkohle 10kg;-18;;;;;06:03 KLE
 ;;3;WE;Standmixer 1000W;5;174;4711102;4500902;1;06:08 KLE
 ;;3;WE;Heidelbeeren 250g;10;2.4;4711103;;;06:12 KLE
 ;;2;KO;Gie~kanne 10l;0;3.5;;;;06:07 ADM
 ;;1;WE;Grillkohle 10kg;4;7.5;4711104;4500903;2;06:05 KLE
 ;;1;WE;Kaffee gemahlen 500g;20;3.5;4711105;4500904;4;06:10 KLE
 ;;0;WE;[pfel Elstar 1kg;40;1.12;4711201;4500911;1;06:15 M]L
 ;;0;WE;Stra~enbesen;6;6.4;4711202;;;06:18 M]L
 ;;0;WE;\l Raps 1l;24;1.89;4711203;4500912;2;06:21 KLE
 ;;0;WE;M|hren Bund;30;0.62;K|ln/4711204;4500913;1;06:24 KLE
BR ; branches with a journal: company;branch;seed of the generator
 ;;1;0;4711
 ;;1;1;4712
 ;;2;0;4720
SN ; surnames
 ;;M}ller/Schmidt/Schneider/Fischer/Weber/Meyer/Wagner/Becker/Schulz/Hoffmann/Sch{fer/Koch/Bauer
 ;;Richter/Klein/Wolf/Schr|der/Neumann/Schwarz/Zimmermann/Braun/Kr}ger/Hofmann/Hartmann/Lange
 ;;Schmitt/Werner/Krause/Meier/Lehmann/Huber/Maier/Kaiser/Fuchs/Peters/Lang/Scholz/M|ller/Wei~
 ;;Jung/Hahn/Vogel/Friedrich/Keller/G}nther/Frank/Berger/Winkler/Roth/Beck/Lorenz/Baumann/Franke
 ;;Albrecht/Ludwig/Simon/B|hm/Winter/Kraus/Martin/Schumacher/Kr{mer/Vogt/Stein/J{ger/Otto/Sommer
 ;;Gro~/Seidel/Heinrich/Brandt/Haas/Schreiber/Graf/Schulte/Dietrich/Ziegler/Kuhn/K}hn/Pohl/Engel
 ;;Horn/Busch/Bergmann/Thomas/Voigt/Sauer/Arnold/Wolff/Pfeiffer
VN ; first names
 ;;Anna/Peter/Maria/Thomas/Sabine/Michael/Petra/Andreas/Monika/Stefan/Ursula/J}rgen/Claudia/Frank
 ;;Birgit/Uwe/Karin/Markus/Renate/Klaus/Susanne/Wolfgang/Andrea/J|rg/Gabriele/Bernd/Heike/Dieter
TR ; trades of suppliers
 ;;Getr{nke/Obst und Gem}se/Molkerei/Feinkost/Fleischwaren/B{ckerei/Gro~handel/Kaffeer|sterei
 ;;Weinhandel/Brauerei/Frischdienst/Papierwaren/Logistik/Verpackungen/S}~waren/Tiefk}hlkost
 ;;Konserven/Drogeriewaren/Haushaltswaren/Gartenbedarf/M}hle/Reinigungsmittel
FO ; legal forms
 ;;GmbH/KG/GmbH & Co. KG/e.K./AG/OHG/GmbH
STR ; streets
 ;;Hauptstra~e/Bahnhofstra~e/Industriestra~e/Gewerbering/Am Markt/Lindenallee/Schillerstra~e
 ;;Goethestra~e/M}hlenweg/Gartenstra~e/Kirchplatz/Dorfstra~e/Raiffeisenstra~e/Ringstra~e/Am Hafen
 ;;Talstra~e/Bergstra~e/Feldweg/Schlo~allee/K|nigstra~e/Marktplatz/Im Gewerbegebiet
C12 ; cities of suppliers in Germany: postcode name
 ;;80331 M}nchen/50667 K|ln/20095 Hamburg/10115 Berlin/60311 Frankfurt am Main/70173 Stuttgart
 ;;90402 N}rnberg/04109 Leipzig/01067 Dresden/28195 Bremen/30159 Hannover/40213 D}sseldorf
 ;;44135 Dortmund/45127 Essen/86150 Augsburg/93047 Regensburg/97070 W}rzburg/79098 Freiburg
 ;;68159 Mannheim/55116 Mainz/94032 Passau/87435 Kempten/24103 Kiel/18055 Rostock
C13 ; cities of suppliers in the EU
 ;;75008 Paris/69002 Lyon/20121 Milano/37121 Verona/28001 Madrid/46001 Valencia/00184 Roma
C14 ; cities of suppliers outside the EU
 ;;34000 Istanbul/35210 Izmir/10001 New York/90001 Los Angeles
KC ; cities of customers: postcode name
 ;;80331 M}nchen/80469 M}nchen/85221 Dachau/80538 M}nchen/85354 Freising/82008 Unterhaching
 ;;80636 M}nchen/86150 Augsburg/83022 Rosenheim/80797 M}nchen/84028 Landshut/85049 Ingolstadt
 ;;81667 M}nchen/81241 M}nchen/85435 Erding/90402 N}rnberg/70173 Stuttgart/60311 Frankfurt am Main/10115 Berlin
PR ; products: main group;subgroup;unit;purchase price;name;variants ("text:price", "/"-separated; none: the name alone)
 ;;1;1;KG;1.10;[pfel;Elstar 1kg/Boskoop 1kg:1.25
 ;;1;1;KG;1.35;Birnen;Williams Christ 1kg/Conference 1kg/Abate Fetel 1kg:1.60
 ;;1;1;KG;0.95;Bananen;1kg/Bio 1kg:1.30
 ;;1;1;PCK;2.10;Orangen;Navel 2kg/Saftorangen 3kg:2.40
 ;;1;1;ST;0.25;Zitronen;St}ck/Bio St}ck:0.35
 ;;1;1;PCK;1.80;Tafeltrauben;hell 500g/dunkel 500g/kernlos 500g:2.10
 ;;1;1;PCK;1.60;Erdbeeren 500g;
 ;;1;1;ST;0.30;Kiwi;gr}n/gold:0.45
 ;;1;1;PCK;2.00;Heidelbeeren 250g;
 ;;1;1;ST;0.90;Mango;
 ;;1;1;ST;1.40;Ananas;
 ;;1;1;KG;2.10;Nektarinen 1kg;
 ;;1;1;KG;2.00;Pfirsiche 1kg;
 ;;1;1;PCK;1.40;Pflaumen 500g;
 ;;1;1;ST;2.50;Wassermelone;
 ;;1;1;ST;1.80;Honigmelone;
 ;;1;1;ST;0.50;Grapefruit;rosa/wei~
 ;;1;1;KG;1.60;Mandarinen 1kg;
 ;;1;1;PCK;1.00;Limetten 4 St;
 ;;1;1;ST;0.90;Avocado;
 ;;1;2;PCK;0.70;Kartoffeln;festkochend 2,5kg:1.40/mehligkochend 2,5kg:1.40/Drillinge 1kg:0.95
 ;;1;2;KG;0.60;Karotten 1kg;
 ;;1;2;PCK;1.30;Tomaten;Rispe 500g/Cherry 250g:1.10/Strauch 1kg:2.20
 ;;1;2;ST;0.40;Salatgurke;
 ;;1;2;PCK;1.50;Paprika;rot 500g/gelb 500g/gr}n 500g:1.20/Mix 3 St:1.60
 ;;1;2;KG;0.55;Zwiebeln;gelb 1kg/rot 500g:0.70
 ;;1;2;ST;0.90;Brokkoli 500g;
 ;;1;2;ST;1.20;Blumenkohl;
 ;;1;2;ST;0.60;M|hren Bund;
 ;;1;2;KG;6.00;Spargel;wei~ 1kg/gr}n 500g:4.20
 ;;1;2;ST;0.45;Knoblauch;
 ;;1;2;KG;1.10;Zucchini 1kg;
 ;;1;2;PCK;1.10;Champignons;wei~ 250g/braun 250g:1.30
 ;;1;2;ST;0.60;Lauch;
 ;;1;2;ST;0.90;Sellerie;
 ;;1;2;ST;0.80;Rotkohl;
 ;;1;2;ST;0.70;Wei~kohl;
 ;;1;2;KG;1.80;S}~kartoffeln 1kg;
 ;;1;2;ST;0.70;Aubergine;
 ;;1;2;ST;0.45;Radieschen Bund;
 ;;1;2;ST;0.50;Kohlrabi;
 ;;1;2;PCK;1.60;Spinat frisch 500g;
 ;;1;2;ST;0.90;Fenchel;
 ;;1;3;ST;0.60;Eisbergsalat;
 ;;1;3;PCK;0.90;Feldsalat 150g;
 ;;1;3;PCK;0.80;Rucola 125g;
 ;;1;3;ST;0.50;Petersilie Bund;glatt/kraus
 ;;1;3;ST;0.50;Schnittlauch Bund;
 ;;1;3;ST;1.10;Basilikum im Topf;
 ;;1;3;ST;0.55;Kopfsalat;
 ;;1;3;ST;0.50;Dill Bund;
 ;;1;3;ST;1.20;Rosmarin im Topf;
 ;;2;1;FL;0.18;Mineralwasser;Classic 0,7l/Medium 0,7l/Still 0,7l/Classic 1,5l:0.22/Medium 1,5l:0.22/Still 1,5l:0.22
 ;;2;1;FL;0.65;Heilwasser 0,75l;
 ;;2;1;FL;0.30;Tafelwasser 1,5l;
 ;;2;2;FL;0.95;[pfelsaft naturtr}b 1l;
 ;;2;2;FL;0.85;Orangensaft;100% 1l/mit Fruchtfleisch 1l:0.95
 ;;2;2;FL;0.90;Multivitaminsaft 1l;
 ;;2;2;FL;1.10;Traubensaft rot 1l;
 ;;2;2;FL;1.20;Johannisbeernektar 0,7l;
 ;;2;2;FL;0.45;Apfelschorle 0,5l;
 ;;2;2;FL;1.30;Tomatensaft 1l;
 ;;2;2;FL;0.70;Cola;1,5l/0,33l Dose:0.35
 ;;2;2;FL;0.50;Limonade Zitrone 1l;
 ;;2;2;FL;0.60;Eistee Pfirsich 1,5l;
 ;;2;2;DS;0.70;Energy Drink 0,25l;
 ;;2;3;FL;0.55;Pils;0,5l/0,33l:0.45
 ;;2;3;KI;11.50;Pils Kasten 20x0,5l;
 ;;2;3;FL;0.60;Helles 0,5l;
 ;;2;3;FL;0.65;Weizenbier;hell 0,5l/dunkel 0,5l/alkoholfrei 0,5l
 ;;2;3;FL;0.60;K|lsch 0,33l;
 ;;2;3;FL;0.55;Radler 0,5l;
 ;;2;3;FL;0.70;Bockbier 0,5l;
 ;;2;3;DS;0.50;Export Dose 0,5l;
 ;;2;4;FL;4.20;Riesling trocken 0,75l;
 ;;2;4;FL;5.10;Sp{tburgunder 0,75l;
 ;;2;4;FL;4.60;Grauburgunder 0,75l;
 ;;2;4;FL;3.40;Dornfelder 0,75l;
 ;;2;4;FL;3.90;Sekt;trocken 0,75l/halbtrocken 0,75l
 ;;2;4;FL;4.80;Prosecco 0,75l;
 ;;2;4;FL;3.20;Rotwein Merlot 0,75l;
 ;;2;4;FL;4.40;Wei~wein Silvaner 0,75l;
 ;;2;4;FL;1.80;Gl}hwein 1l;
 ;;2;5;FL;7.90;Korn 32% 0,7l;
 ;;2;5;FL;9.50;Obstler 0,5l;
 ;;2;5;FL;11.20;Kr{uterlik|r 0,7l;
 ;;2;5;FL;8.70;Weinbrand 0,7l;
 ;;2;5;FL;16.90;Williamsbirne 0,5l;
 ;;2;5;FL;8.90;Wodka 0,7l;
 ;;2;5;FL;10.50;Rum 0,7l;
 ;;3;1;ST;1.60;Roggenbrot 750g;
 ;;3;1;ST;2.10;Bauernbrot 1kg;
 ;;3;1;ST;1.40;Vollkornbrot 500g;
 ;;3;1;ST;0.85;Toastbrot;Weizen 500g/Vollkorn 500g:1.05
 ;;3;1;ST;1.20;Dinkelbrot 500g;
 ;;3;1;ST;1.30;Pumpernickel 500g;
 ;;3;1;ST;0.80;Baguette;
 ;;3;1;ST;0.95;Ciabatta;
 ;;3;1;PCK;1.10;Kn{ckebrot 250g;
 ;;3;1;ST;1.40;Sandwichtoast 750g;
 ;;3;2;PCK;1.10;Laugenbrezen 6 St;
 ;;3;2;PCK;1.00;Semmeln 6 St;
 ;;3;2;PCK;1.30;Croissants 4 St;
 ;;3;2;PCK;1.15;Laugenstangen 4 St;
 ;;3;2;PCK;1.30;Mehrkornbr|tchen 4 St;
 ;;3;2;PCK;1.20;Zwieback 225g;
 ;;3;3;ST;2.40;Apfelstrudel 600g;
 ;;3;3;ST;1.80;Marmorkuchen 400g;
 ;;3;3;ST;2.10;Butterkuchen 500g;
 ;;3;3;ST;1.90;Streuselkuchen 500g;
 ;;3;3;ST;1.70;Hefezopf 400g;
 ;;3;3;PCK;1.40;Donuts 4 St;
 ;;4;1;L;0.75;Vollmilch 3,5%;1l/0,5l:0.45
 ;;4;1;L;0.68;Fettarme Milch 1,5% 1l;
 ;;4;1;L;0.80;H-Milch;3,5% 1l/1,5% 1l:0.72
 ;;4;1;ST;0.55;Buttermilch 500ml;
 ;;4;1;ST;0.80;Schlagsahne 200g;
 ;;4;1;ST;0.65;Schmand 200g;
 ;;4;1;ST;0.70;Kefir 500ml;
 ;;4;1;ST;0.45;Saure Sahne 200g;
 ;;4;1;PCK;2.40;Eier;Freiland 10 St/Bodenhaltung 10 St:1.80
 ;;4;2;PCK;2.30;Gouda;jung 400g/mittelalt 400g:2.60/alt 200g:2.20
 ;;4;2;PCK;1.90;Emmentaler;Scheiben 200g/am St}ck 500g:4.10
 ;;4;2;ST;0.95;Camembert 125g;
 ;;4;2;PCK;2.80;Bergk{se 200g;
 ;;4;2;ST;0.70;Mozzarella 125g;
 ;;4;2;ST;0.85;Frischk{se 200g;
 ;;4;2;ST;2.10;Parmesan 100g;
 ;;4;2;ST;1.30;Feta 200g;
 ;;4;2;PCK;1.50;Tilsiter Scheiben 150g;
 ;;4;3;ST;0.55;Joghurt;natur 500g/Erdbeere 150g:0.35/Kirsche 150g:0.35/griechisch 400g:1.10
 ;;4;3;ST;0.60;Speisequark 500g;
 ;;4;3;ST;0.30;Pudding Vanille 125g;
 ;;4;3;ST;1.20;Skyr 450g;
 ;;4;3;ST;0.50;Milchreis 200g;
 ;;4;4;ST;1.60;Butter;250g/Bio 250g:2.10
 ;;4;4;ST;3.40;Butterschmalz 500g;
 ;;4;4;ST;1.10;Margarine 500g;
 ;;4;4;ST;0.95;Kr{uterbutter 125g;
 ;;5;1;ST;0.90;Duschgel;Sport 250ml/Sensitive 250ml
 ;;5;1;ST;1.30;Shampoo;normal 300ml/Anti-Schuppen 300ml:1.70
 ;;5;1;ST;0.80;Zahnpasta 75ml;
 ;;5;1;ST;0.95;Zahnb}rste mittel;
 ;;5;1;ST;0.70;Fl}ssigseife 300ml;
 ;;5;1;ST;1.20;Deo Spray 150ml;
 ;;5;1;ST;1.60;Bodylotion 400ml;
 ;;5;1;ST;0.90;Handcreme 75ml;
 ;;5;1;ST;0.85;Rasierschaum 200ml;
 ;;5;1;PCK;1.30;Einwegrasierer 5 St;
 ;;5;1;PCK;0.60;Wattepads 80 St;
 ;;5;1;ST;3.50;Sonnencreme LSF 30 200ml;
 ;;5;1;PCK;1.20;Pflaster 20 St;
 ;;5;1;PCK;0.90;Babyt}cher 80 St;
 ;;5;2;PCK;4.90;Vollwaschmittel 20 WL;
 ;;5;2;PCK;4.70;Colorwaschmittel 20 WL;
 ;;5;2;FL;1.40;Weichsp}ler 1l;
 ;;5;2;FL;2.80;Feinwaschmittel 1,5l;
 ;;5;2;FL;2.20;Fleckentferner 500ml;
 ;;5;3;PCK;2.60;Toilettenpapier;3-lagig 8 Rollen/4-lagig 8 Rollen:3.20
 ;;5;3;PCK;1.50;K}chenrolle 4 St;
 ;;5;3;PCK;0.95;Taschent}cher 10x10;
 ;;5;3;PCK;0.70;Servietten 50 St;
 ;;5;3;PCK;0.75;Kosmetikt}cher 100 St;
 ;;6;1;FL;0.65;Sp}lmittel;Zitrone 500ml/Balsam 500ml
 ;;6;1;FL;1.10;Allzweckreiniger 1l;
 ;;6;1;FL;0.95;Glasreiniger 500ml;
 ;;6;1;PCK;0.80;Schw{mme 10 St;
 ;;6;1;PCK;0.60;Putzt}cher 5 St;
 ;;6;1;FL;0.80;WC-Reiniger 750ml;
 ;;6;1;FL;1.40;Entkalker 500ml;
 ;;6;1;FL;0.70;Scheuermilch 500ml;
 ;;6;1;FL;1.20;Bodenreiniger 1l;
 ;;6;1;PCK;3.90;Sp}lmaschinentabs 40 St;
 ;;6;1;ST;0.90;Mikrofasertuch;
 ;;6;2;PCK;0.90;M}llbeutel;35l/60l:1.20/120l:1.80
 ;;6;2;ST;1.30;Alufolie 30m;
 ;;6;2;ST;1.10;Frischhaltefolie 50m;
 ;;6;2;PCK;0.75;Backpapier 20 Blatt;
 ;;6;2;PCK;2.40;Kerzen wei~ 10 St;
 ;;6;2;ST;150.00;Standmixer 1000W;
 ;;6;2;PCK;0.60;Gefrierbeutel 3l;
 ;;6;2;PCK;2.10;Teelichter 50 St;
 ;;6;2;PCK;2.40;Batterien AA 4 St;
 ;;6;2;ST;2.90;LED-Lampe E27;
 ;;6;2;PCK;0.85;Filtert}ten Gr. 4 100 St;
 ;;6;2;PCK;1.10;Pappteller 20 St;
 ;;6;2;PCK;1.30;Grillschalen 10 St;
 ;;6;3;ST;6.40;Stra~enbesen;
 ;;6;3;ST;3.20;Handfeger mit Schaufel;
 ;;6;3;ST;5.90;Gie~kanne 10l;
 ;;6;3;PCK;3.60;Blumenerde 40l;
 ;;6;3;PCK;7.50;Grillkohle 10kg;
 ;;6;3;PCK;2.20;Arbeitshandschuhe;
 ;;6;3;PCK;1.50;Grillanz}nder 32 St;
 ;;6;3;PCK;1.60;Vogelfutter 1kg;
 ;;6;3;PCK;4.80;Rasensamen 1kg;
 ;;6;3;FL;2.40;Pflanzend}nger 1l;
 ;;6;3;ST;0.70;Blumentopf 14cm;
 ;;7;;ST;1.30;Pizza;Margherita 350g/Salami 350g:1.45/Funghi 350g:1.45/Tonno 350g:1.60
 ;;7;;PCK;1.40;Pommes Frites 1kg;
 ;;7;;PCK;1.70;Fischst{bchen 15 St;
 ;;7;;PCK;0.95;Rahmspinat 450g;
 ;;7;;PCK;0.90;Erbsen 450g;
 ;;7;;PCK;1.60;Vanilleeis 1l;
 ;;7;;PCK;2.30;Himbeeren 300g;
 ;;7;;PCK;2.90;Gem}sepfanne 750g;
 ;;7;;PCK;3.20;Lachsfilets 250g;
 ;;7;;PCK;1.50;Kroketten 750g;
 ;;7;;PCK;1.40;Bratkartoffeln 750g;
 ;;7;;PCK;2.30;Schlemmerfilet 400g;
 ;;7;;PCK;2.10;Kaiserschmarrn 400g;
 ;;7;;PCK;2.10;Beerenmix 300g;
 ;;7;;PCK;2.40;Eis am Stiel 6 St;
 ;;7;;PCK;0.80;Kr{uter gefroren 50g;
 ;;8;1;DS;0.75;Mais 340g;
 ;;8;1;DS;0.70;Kidneybohnen 400g;
 ;;8;1;DS;0.65;Sauerkraut 520g;
 ;;8;1;GL;0.95;Gew}rzgurken 720ml;
 ;;8;1;GL;1.20;Apfelmus 720ml;
 ;;8;1;DS;0.55;Tomaten passiert 500g;
 ;;8;1;DS;0.70;Wei~e Bohnen 400g;
 ;;8;1;GL;0.80;Rote Bete 330g;
 ;;8;1;DS;0.95;Ananas in Scheiben 340g;
 ;;8;1;DS;1.10;Pfirsiche halbe Frucht 410g;
 ;;8;1;DS;0.75;Kichererbsen 400g;
 ;;8;1;DS;0.80;Linsen 400g;
 ;;8;2;DS;1.20;Thunfisch;in \l 185g/naturell 185g
 ;;8;2;DS;0.90;Hering in Tomatenso~e 200g;
 ;;8;2;DS;1.10;Sardinen in \l 125g;
 ;;8;2;DS;1.30;Makrelenfilets 200g;
 ;;8;2;DS;1.80;Bratheringe 500g;
 ;;8;3;DS;1.40;Linsensuppe 800g;
 ;;8;3;DS;1.50;Gulaschsuppe 800g;
 ;;8;3;DS;1.30;Ravioli 800g;
 ;;8;3;DS;1.60;Chili con Carne 800g;
 ;;8;3;DS;1.40;Erbsensuppe 800g;
 ;;8;3;DS;1.40;Kartoffelsuppe 800g;
 ;;8;4;FL;1.90;\l Raps 1l;
 ;;8;4;FL;2.40;Sonnenblumen|l 1l;
 ;;8;4;FL;4.90;Oliven|l nativ extra 0,5l;
 ;;8;4;FL;0.60;Branntweinessig 1l;
 ;;8;4;FL;2.20;Balsamico 0,5l;
 ;;8;5;PCK;4.60;Kaffee;gemahlen 500g:5.00/Crema 1kg:10.00/Espresso 1kg:11.50/entkoffeiniert 500g:5.40
 ;;8;5;PCK;1.30;Schwarzer Tee 25 Btl;
 ;;8;5;PCK;1.20;Pfefferminztee 25 Btl;
 ;;8;5;PCK;1.50;Fr}chtetee 20 Btl;
 ;;8;5;PCK;1.40;Gr}ner Tee 20 Btl;
 ;;8;5;PCK;2.20;Kakao 400g;
 ;;8;5;PCK;1.10;Kamillentee 20 Btl;
