VTGEN ; Veltar reference server: goods-receipt journal generator
 ;
 ; Books generated goods receipts into ^WZ and ^WZA (docs/globals.md), keeping stock quantity,
 ; stock value and average cost price running per article. The demo loader books its journal
 ; through book/day; benchmarks fill large journals with gen. All chance comes from a seeded
 ; linear congruential generator, so the same arguments give the same journal shape.
 ;
 ; The generator state g, passed by reference:
 ;   g("f"),g("b")       company and branch       g("s")          generator seed
 ;   g("odd")            receipts per 1000 that hit a special search of the journal
 ;   g("np"),g("a",i)    pool of articles          g("nl"),g("l",i)  suppliers of the company
 ;   g("nu"),g("u",i)    booking persons           g("ek",art),g("per",art),g("lnr",art)  article data
 ;   g("q",art),g("w",art),g("d",art)             stock quantity, stock value, average cost price
 ;   g("day"),g("seq")   day being booked and its last sequence number
 ;   g("ls",lnr)         first word of a supplier's name, for its delivery notes
 quit
 ;
gen(count,firma,fil,days,enddate) ; adds count receipts of company firma, branch fil, spread evenly over the days days up to enddate ($H day, "" = today)
 new $etrap,g,first,i,per,rest
 set $etrap="write ""VTGEN: "",$zstatus,!"
 if '$$args(.count,.firma,.fil,.days,.enddate) write "VTGEN: usage gen^VTGEN(count,firma,fil,days,enddate)",! set $ecode=",U1,"
 if '$data(^AR(firma)) do cat^VTDEMO(firma)
 do open(.g,firma,fil,firma*1000+fil+enddate,5,"")
 if 'g("np") write "VTGEN: company ",firma," has no article that can be received",! set $ecode=",U2,"
 set first=enddate-days+1,per=count\days,rest=count#days
 for i=0:1:days-1 do day(.g,first+i,per+(i<rest))
 write "VTGEN: ",count," receipts added to company ",firma," branch ",fil," on days ",first," to ",enddate,!
 quit
 ;
args(count,firma,fil,days,enddate) ; checks the arguments of gen and fills in the defaults (days 1, enddate today)
 if days'?1.N!'days set days=1
 if enddate="" set enddate=+$horolog
 set days=+days
 quit (count?1.N)&(firma?1.N)&(fil?1.N)&(enddate?1.N)
 ;
open(g,firma,fil,seed,odd,skip) ; prepares the generator for one company and branch; skip(art) marks articles it must not use
 new art,rec,lnr,code
 kill g
 set g("f")=+firma,g("b")=+fil,g("s")=seed#2147483646+1,g("odd")=odd,g("day")="",(g("np"),g("nl"),g("nu"))=0
 set art="" for  set art=$order(^AR(firma,art)) quit:art=""  set rec=^AR(firma,art) do
 . set g("ek",art)=+$piece(rec,"`",8),g("lnr",art)=$piece(rec,"`",5),g("per",art)="1`"_$piece(rec,"`",9)
 . if $$usable(rec,art,.skip) set g("np")=g("np")+1,g("a",g("np"))=art
 set lnr="" for  set lnr=$order(^B(firma,"L",lnr)) quit:lnr=""  set g("nl")=g("nl")+1,g("l",g("nl"))=lnr
 set code="" for  set code=$order(^PERS(firma,code)) quit:code=""  if $piece(^PERS(firma,code),"`",2)="J" set g("nu")=g("nu")+1,g("u",g("nu"))=code
 if 'g("nu") set g("nu")=1,g("u",1)="GEN"
 quit
 ;
usable(rec,art,skip) ; true for an active article that skip does not reserve
 quit $piece(rec,"`",6)="J"&'$data(skip(art))
 ;
day(g,date,n) ; books n generated receipts on one day, after the receipts already stored for it
 new k
 for k=1:1:n do row(.g,date,$$hhmm(390+((k-1)*660\n)))
 quit
 ;
row(g,date,time) ; books one generated receipt: mostly receipts from the supplier, some returns, corrections and transfers
 new art,typ,m,r,q,p
 set art=g("a",$$rnd(.g,g("np"))+1),r=$$rnd(.g,1000)
 if '$data(g("q",art)) do init(.g,art)
 set q=g("q",art)
 if r<g("odd") do odd(.g,date,time,art,q) quit
 set typ=$select(r<800:"WE",r<880:"RE",r<950:"KO",1:"UM")
 if typ="RE",q<1 set typ="WE"
 if typ="WE" set m=$$qty(.g,art),p=$$price(.g,art,3) do book(.g,date,typ,art,m,p,$$wetail(.g,art,time)) quit
 if typ="RE" set m=-($$rnd(.g,$select(q>10:10,1:q\1))+1)
 if typ="KO" set m=$$rnd(.g,3)+1 if $$rnd(.g,2),q>m set m=-m
 if typ="UM" set m=$$rnd(.g,20)+1
 do book(.g,date,typ,art,m,"",$$tail(.g,art,$select(typ="RE":g("lnr",art),1:""),"","",time))
 quit
 ;
odd(g,date,time,art,q) ; books a receipt that one of the journal's special searches finds (q: the article's stock)
 new k
 set k=$$rnd(.g,3),q=$select(q>0:q\1,1:0)
 if k=0 do book(.g,date,"KO",art,0,($$rnd(.g,2)*2-1)*($$rnd(.g,900)+100)/100,$$tail(.g,art,"","","",time)) quit
 if k=1 do book(.g,date,"RE",art,-(q+$$rnd(.g,10)+1),"",$$tail(.g,art,g("lnr",art),"","",time)) quit
 do book(.g,date,"WE",art,q+10,$$price(.g,art,3)*3/2,$$wetail(.g,art,time))
 quit
 ;
book(g,date,typ,art,m,pw,tail) ; books one receipt: quantity m at price pw (WE), at the average cost price (others) or value pw when m is 0
 new q,w,d,dn,v,seq
 if '$data(g("q",art)) do init(.g,art)
 set q=g("q",art),w=g("w",art),d=g("d",art)
 if m=0 set v=pw,dn=$select(q>0:$$rd((w+v)/q),1:d),w=w+v
 else  if typ="WE" set v=$$rd(m*pw),dn=$select(q+m'>0:d,q>0:$$rd((w+v)/(q+m)),1:pw),w=$select(q>0&(q+m>0):w+v,1:$$rd((q+m)*dn))
 else  set v=$$rd(m*d),dn=d,w=$$rd((q+m)*d)
 set q=q+m,g("q",art)=q,g("w",art)=w,g("d",art)=dn,seq=$$seq(.g,date)
 set ^WZ(g("f"),g("b"),date,seq)=typ_"`"_art_"`"_m_"`"_v_"`"_d_"`"_dn_"`"_q_"`"_w_"`"_tail
 set ^WZA(g("f"),g("b"),art,date,seq)=""
 quit
 ;
init(g,art) ; stock of an article before its first generated receipt: after its last stored receipt, else an opening stock
 new date,seq,rec
 set date=$order(^WZA(g("f"),g("b"),art,""),-1),rec=""
 if date'="" set seq=$order(^WZA(g("f"),g("b"),art,date,""),-1),rec=$get(^WZ(g("f"),g("b"),date,seq))
 if $piece(rec,"`",6)'="",$piece(rec,"`",7)'="" set g("q",art)=$piece(rec,"`",7),g("w",art)=+$piece(rec,"`",8),g("d",art)=$piece(rec,"`",6) quit
 set g("q",art)=$$rnd(.g,81)+20,g("d",art)=+$get(g("ek",art)),g("w",art)=$$rd(g("q",art)*g("d",art))
 quit
 ;
seq(g,date) ; next sequence number of the day, continuing after the receipts already stored
 if g("day")'=date set g("day")=date,g("seq")=+$order(^WZ(g("f"),g("b"),date,""),-1)
 set g("seq")=g("seq")+1
 quit g("seq")
 ;
wetail(g,art,time) ; fields from LNR on of a receipt from a supplier: mostly the article's own, with order in 7 of 10
 new lnr,benr
 set lnr=$select(g("nl")&'$$rnd(.g,8):g("l",$$rnd(.g,g("nl"))+1),1:g("lnr",art))
 set benr=$select($$rnd(.g,10)<7:4500000+$$rnd(.g,100000)_"`"_($$rnd(.g,20)+1),1:"`")
 quit $$tail(.g,art,lnr,$$lsnr(.g,lnr),benr,time)
 ;
lsnr(g,lnr) ; a delivery-note number: a number, in one of eight the supplier's name and a number ("Schr|der-4711001")
 new n
 set n=$$rnd(.g,9000000)+1000000
 quit:$$rnd(.g,8) n
 if '$data(g("ls",lnr)) set g("ls",lnr)=$piece($piece($get(^B(g("f"),"L",+lnr,1)),"`",2)," ")
 quit $select(g("ls",lnr)="":n,1:g("ls",lnr)_"-"_n)
 ;
tail(g,art,lnr,lsnr,benr,time) ; fields LNR LSNR BENR BEPOS PER1 PER2 STAND of a receipt (benr holds BENR and BEPOS)
 if benr="" set benr="`"
 quit lnr_"`"_lsnr_"`"_benr_"`"_g("per",art)_"`"_time_" "_g("u",$$rnd(.g,g("nu"))+1)
 ;
qty(g,art) ; quantity of a receipt: half units for goods sold by weight, whole units else
 if $piece(g("per",art),"`",2)="KG" quit $$rnd(.g,80)+2/2
 quit $$rnd(.g,48)+1
 ;
price(g,art,pct) ; purchase price of the article varied by up to pct percent either way
 quit $$rd(g("ek",art)*(100-pct+$$rnd(.g,pct*2+1))/100)
 ;
rnd(g,n) ; next number of the generator, 0 to n-1 (Park-Miller)
 set g("s")=g("s")*48271#2147483647
 quit g("s")*n\2147483647
 ;
rd(x) ; x rounded to cents, as an M number
 quit +$justify(x,0,2)
 ;
hhmm(min) ; time of day "HH:MM" of a minute of the day
 quit $extract(min\60+100,2,3)_":"_$extract(min#60+100,2,3)
