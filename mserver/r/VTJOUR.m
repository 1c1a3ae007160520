VTJOUR ; Veltar reference server: the goods-receipt journal (getliste, Liste)
 ; getliste fixes a selection: the days it covers and, for each day, the number of the last
 ; receipt booked on it by then. Receipts are numbered upwards as they are booked and never
 ; changed afterwards, so these numbers fix the selection's rows; Liste builds them in wire form
 ; as it hands them out. A selection lives in the session job: %vt("wz",h,"f"|"b"|"a"|"sp") the
 ; company, branch, article and special search, %vt("wz",h,"d",day) the day's last receipt
 ; number. A session keeps its last three selections.
 quit
 ;
select(a) ; VT.WazugJour.getliste(Firma, Filiale, date, article, days back, special search): the handle
 new f,b,to,art,days,sp,h
 set f=$$need^VTUTL(a(1),"Firma"),b=$$need^VTUTL(a(2),"Filiale")
 set to=$$hdate^VTUTL(a(3))
 if to="" do fail^VTSES(7,"Falsches Datum: "_$$short^VTUTL(a(3)))
 set art=$$key^VTUTL($$trim^VTUTL(a(4)),"Artikel"),days=$select(a(5)?1.N:+a(5),1:0),sp=$$special(a(6))
 set h=$$handle
 set %vt("wz",h,"f")=f,%vt("wz",h,"b")=b,%vt("wz",h,"a")=art,%vt("wz",h,"sp")=sp
 ; with an article: all its receipts up to the date, found through the article index
 if art'="" do fix($name(^WZA(f,b,art)),"",to,h) quit h
 do fix($name(^WZ(f,b)),to-days,to,h)
 quit h
 ;
special(x) ; the special search: 0 none, 1 quantity 0 with a value, 2 negative stock, 3 cost price jump
 if x=""!(x="-1") quit 0
 if x'?1N!(x>3) do fail^VTSES(7,"Falsche Sondersuche: "_$$short^VTUTL(x))
 quit +x
 ;
handle() ; a new selection handle of this session; drops all but the two selections before it
 new h,o
 set h=$order(%vt("wz",""),-1)+1
 set o="" for  set o=$order(%vt("wz",o)) quit:o=""!(o>(h-3))  kill %vt("wz",o)
 quit h
 ;
fix(src,from,to,h) ; fixes selection h: each day under src (date, seq) from from to to with its last receipt now
 new dt
 set dt=$select(from="":"",1:from-1)
 for  set dt=$order(@src@(dt)) quit:dt=""!(dt>to)  set %vt("wz",h,"d",dt)=$order(@src@(dt,""),-1)
 quit
 ;
rows(a,cur) ; VT.XW.Liste(handle): a cursor over a selection of this session (error 7 for another handle)
 do known(a(1))
 set cur("h")=+a(1),cur("d")=$order(%vt("wz",+a(1),"d","")),cur("s")=""
 quit "batch^VTJOUR"
 ;
known(h) ; checks that h is a selection of this session (error 7)
 if h'?1.9N!'$data(%vt("wz",+h)) do fail^VTSES(7,"Unbekannte Liste: "_$$short^VTUTL(h))
 quit
 ;
batch(cur,ds,lim) ; Liste's rows: the next rows of the cursor in wire form, about lim bytes
 ; cur("h") the selection, cur("d") and cur("s") the day ("" when none is left) and the receipt
 ; after which it goes on; sets cur("n") to the rows built and cur("e") to 1 when no rows
 ; follow. ds caches the article descriptions. Rows are built with "`" between the fields and turned into "|" once
 ; per batch, which also turns a "|" (the 7-bit ö) inside a field into the code-page ö.
 new h,f,b,art,sp,dt,sq,last,dd,rec,r,u,out,n,x,p,pat
 set h=cur("h")
 do known(h)
 set f=%vt("wz",h,"f"),b=%vt("wz",h,"b"),art=%vt("wz",h,"a"),sp=%vt("wz",h,"sp")
 set dt=cur("d"),sq=cur("s"),(out,u)="",n=0,ds("")=""
 for  quit:dt=""  do day quit:$length(out)>lim  set dt=$order(%vt("wz",h,"d",dt)),sq=""
 set cur("d")=dt,cur("s")=sq,cur("n")=n,cur("e")=(dt="")
 quit $translate(out_u,"`|","|"_$char(246))
 ;
day ; adds the rows of day dt after receipt sq until the batch holds more than lim bytes
 ; A row: date, TYP, ARTNR, description, MENGE ... STAND; the record is padded so that a
 ; short one still gives all 17 fields. Rows gather in u (short) and then in out, so that
 ; appending a row copies little.
 set last=%vt("wz",h,"d",dt),dd=$zdate(dt,"DD.MM.YEAR")_"`"
 for  set sq=$select(art="":$order(^WZ(f,b,dt,sq)),1:$order(^WZA(f,b,art,dt,sq))) quit:sq=""!(sq>last)  set rec=$get(^WZ(f,b,dt,sq))_"``````````````" if $select(sp:$$keep(rec,sp),1:1) do:(rec["`.")!(rec["`-.") zero set r=$piece(rec,"`",2) set:'$data(ds(r)) ds(r)=$piece($get(^AR(f,r)),"`",1) set r=dd_$piece(rec,"`",1,2)_"`"_ds(r)_"`"_$piece(rec,"`",3,15),u=u_$length(r)_":"_r,n=n+1 if $length(u)>800 set out=out_u,u="" if $length(out)>lim quit
 quit
 ;
zero ; the numbers of rec (fields 3-8) with the leading zero M leaves out: .5 as 0.5, -.25 as -0.25
 set x="`"_$piece(rec,"`",3,8)
 for pat="`.","`-." set p=0 for  set p=$find(x,pat,p) quit:'p  set x=$extract(x,1,p-2)_"0"_$extract(x,p-1,1048576)
 set rec=$piece(rec,"`",1,2)_x_"`"_$piece(rec,"`",9,15)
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
