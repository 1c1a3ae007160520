VTJOUR ; Veltar reference server: the goods-receipt journal (getliste, Liste)
 ; A selection is kept under its handle in ^VTMP($J,"WZ",handle): row n in wire form at
 ; (handle,n), the row count at (handle). A session keeps its last three selections.
 quit
 ;
select(a) ; VT.WazugJour.getliste(Firma, Filiale, date, article, days back, special search): the handle
 new f,b,to,art,days,sp,h
 set f=$$need^VTUTL(a(1),"Firma"),b=$$need^VTUTL(a(2),"Filiale")
 set to=$$hdate^VTUTL(a(3))
 if to="" do fail^VTSES(7,"Falsches Datum: "_$$short^VTUTL(a(3)))
 set art=$$key^VTUTL($$trim^VTUTL(a(4)),"Artikel"),days=$select(a(5)?1.N:+a(5),1:0),sp=$$special(a(6))
 set h=$$handle
 ; with an article: all its receipts up to the date, found through the article index
 if art'="" do scan($name(^WZA(f,b,art)),"",to,sp,h,f,b) quit h
 do scan($name(^WZ(f,b)),to-days,to,sp,h,f,b)
 quit h
 ;
special(x) ; the special search: 0 none, 1 quantity 0 with a value, 2 negative stock, 3 cost price jump
 if x=""!(x="-1") quit 0
 if x'?1N!(x>3) do fail^VTSES(7,"Falsche Sondersuche: "_$$short^VTUTL(x))
 quit +x
 ;
handle() ; a new selection handle of this session; drops all but the two selections before it
 new h,o
 set h=$order(^VTMP($job,"WZ",""),-1)+1
 set o="" for  set o=$order(^VTMP($job,"WZ",o)) quit:o=""!(o>(h-3))  kill ^VTMP($job,"WZ",o)
 quit h
 ;
scan(src,from,to,sp,h,f,b) ; selects the receipts listed under src (date, seq) from date from to date to
 new dt,sq,dd,rec,n,ds
 set n=0,dt=$select(from="":"",1:from-1)
 for  set dt=$order(@src@(dt)) quit:dt=""!(dt>to)  set dd=$zdate(dt,"DD.MM.YEAR"),sq="" do
 . for  set sq=$order(@src@(dt,sq)) quit:sq=""  set rec=$get(^WZ(f,b,dt,sq)) if $select(sp:$$keep(rec,sp),1:1) set n=n+1,^VTMP($job,"WZ",h,n)=$$row(dd,rec,f,.ds)
 set ^VTMP($job,"WZ",h)=n
 quit
 ;
keep(rec,sp) ; 1 when a receipt passes the special search sp (1-3)
 new m,w,d,dn,diff
 if sp=1 set m=$piece(rec,"`",3),w=$piece(rec,"`",4) quit (m'="")&(+m=0)&(w'="")&(+w'=0)
 if sp=2 set m=$piece(rec,"`",7) quit (m'="")&(+m<0)
 set d=$piece(rec,"`",5),dn=$piece(rec,"`",6)
 quit:(d="")!(dn="") 0
 set diff=$select(dn<d:d-dn,1:dn-d)
 quit (diff>10)!(diff>($select(d<0:-d,1:d)/10))
 ;
row(dd,rec,f,ds) ; a journal row in wire form: 17 fields joined by "|"
 ; date, TYP, ARTNR, description, MENGE, WERT, DEST, DESTNEU, LAGMENGE, LAGWERT, LNR, LSNR,
 ; BENR, BEPOS, PER1, PER2, STAND; ds caches the article descriptions. "|" is the 7-bit o
 ; umlaut; inside a field it is sent as the code-page letter (246), which keeps the fields
 ; apart. The record is padded so that a short one still gives all fields.
 new art,r
 set rec=$translate(rec,"|",$char(246))_"``````````````",art=$piece(rec,"`",2)
 if art'="",'$data(ds(art)) set ds(art)=$translate($piece($get(^AR(f,art)),"`",1),"|",$char(246))
 set r=dd_"|"_$piece(rec,"`",1)_"|"_art_"|"_$select(art="":"",1:ds(art))
 set r=r_$$zero^VTUTL("|"_$translate($piece(rec,"`",3,8),"`","|"))_"|"_$translate($piece(rec,"`",9,15),"`","|")
 quit $length(r)_":"_r
 ;
rows(a,rows) ; VT.XW.Liste(handle): the rows of a selection of this session (error 7 for another handle)
 if a(1)'?1.9N!'$data(^VTMP($job,"WZ",+a(1))) do fail^VTSES(7,"Unbekannte Liste: "_$$short^VTUTL(a(1)))
 quit $name(^VTMP($job,"WZ",+a(1)))
