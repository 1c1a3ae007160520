VTQRY ; Veltar reference server: small class queries and methods over the business globals
 ; A query fills rows(1..rows) with rows in wire form and answers "" (rows kept in the session).
 quit
 ;
partners(a,rows) ; VT.Windows.KkrSuche(Firma, "L"|"K", text, account|group, postcode): supplier/customer search
 new f,kind,text,code,plz,nr,rec,s,k
 set f=$$need^VTUTL(a(1),"Firma"),kind=a(2),text=a(3),code=$$rtrim^VTUTL(a(4))
 set plz=$select(kind="K":$$trim^VTUTL(a(5)),1:"")
 if kind'="L",kind'="K" do fail^VTSES(7,"Art muss L oder K sein: "_$$short^VTUTL(kind))
 set nr="" for  set nr=$order(^B(f,kind,nr)) quit:nr=""  set rec=$get(^B(f,kind,nr,1)) if $$match(rec,text,code,plz) set s(" "_$piece(rec,"`",1),nr)=rec
 set k="" for  set k=$order(s(k)) quit:k=""  set nr="" for  set nr=$order(s(k,nr)) quit:nr=""  set rows=rows+1,rows(rows)=$$partner(nr,s(k,nr))
 quit ""
 ;
match(rec,text,code,plz) ; 1 when a partner record passes the search's filters
 if $piece(rec,"`",1)'[text quit 0
 if code'="",$$rtrim^VTUTL($piece(rec,"`",6))'=code quit 0
 if $extract($$trim^VTUTL($piece(rec,"`",3)),1,$length(plz))'=plz quit 0
 quit 1
 ;
partner(nr,rec) ; result row of a partner: number, KBEZ, name, postcode, street
 new i,row
 set row=$$f^VTSES(nr)
 for i=1:1:4 set row=row_$$f^VTSES($piece(rec,"`",i))
 quit row
 ;
users(a,rows) ; VT.ParPersEdv.UserViaPasswort(password, Firma, ""): codes of the persons with that password
 new f,c
 set f=$$need^VTUTL(a(2),"Firma")
 set c="" for  set c=$order(^PERS(f,c)) quit:c=""  if $piece($get(^PERS(f,c)),"`",1)=a(1) set rows=rows+1,rows(rows)=$$f^VTSES(c)
 quit ""
 ;
servers(a,rows) ; VT.KassaSW.ConnStrg(type, ""): server list entries of that type: number, name in display form
 do list($name(^KASSA),.rows,7,6,a(1),1)
 quit ""
 ;
accounts(a,rows) ; VT.KontoSammelKontoKreis.SaKontoBez(Firma, kind, "", ""): collective accounts: code, description
 do list($name(^SAKO($$need^VTUTL(a(1),"Firma"),$$need^VTUTL(a(2),"Kontenart"))),.rows,1,0,"")
 quit ""
 ;
groups(a,rows) ; VT.ParKundenGruppen.Gruppen(Firma, "", "J"|""): customer groups (with "J" the active ones)
 do list($name(^KGRP($$need^VTUTL(a(1),"Firma"))),.rows,1,$select(a(3)="J":2,1:0),"J")
 quit ""
 ;
list(ref,rows,col,ffield,fvalue,show) ; rows code, field col of the records under ref (in display form with show); with ffield only where that field is fvalue
 new c,rec,v
 set c="" for  set c=$order(@ref@(c)) quit:c=""  set rec=$get(@ref@(c)) if 'ffield!($piece(rec,"`",ffield)=fvalue) do
 . set v=$piece(rec,"`",col) set:$get(show) v=$$ASCIANSI^%UML(v)
 . set rows=rows+1,rows(rows)=$$f^VTSES(c)_$$f^VTSES(v)
 quit
 ;
locations(a) ; GUIVELTAR.Menue.getStandorte(Firma): "CODE name" of the company's locations joined by "`", names in display form
 new f,c,out
 set f=$$need^VTUTL(a(1),"Firma"),out=""
 set c="" for  set c=$order(^STANDORT(f,c)) quit:c=""  set out=out_$select(out="":"",1:"`")_c_" "_$$ASCIANSI^%UML($get(^STANDORT(f,c)))
 quit out
 ;
device(a) ; GUIVELTAR.Menue.getDeviceStandort(device): the device's location code, "" when unknown
 quit:a(1)="" ""
 quit $get(^STANDDEV($zconvert($$key^VTUTL(a(1),"Geraet"),"U")))
 ;
display(a) ; the *LogicalToODBC methods: a stored text in display form (Windows-1252 letters)
 quit $$ASCIANSI^%UML(a(1))
