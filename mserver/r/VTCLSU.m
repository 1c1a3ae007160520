VTCLSU ; Veltar: routines the client calls through routine lines (Xecute) for company FIRMA
 ; Lists are written as records "code`name" joined by $C(255), names in display form.
 quit
 ;
HGRP ; writes the main groups of articles
 do list($name(^HGRP(FIRMA)))
 quit
 ;
ABTNR ; writes the article departments
 do list($name(^ABT(FIRMA)))
 quit
 ;
UGRP(hgrp) ; writes the subgroups of a main group (nothing when it has none)
 do list($name(^UGRP(FIRMA,hgrp)))
 quit
 ;
list(ref) ; writes code`name of the entries under ref joined by $C(255)
 new c,out
 set out="",c=""
 for  set c=$order(@ref@(c)) quit:c=""  set out=out_$select(out="":"",1:$char(255))_c_"`"_$$ASCIANSI^%UML($get(@ref@(c)))
 write out
 quit
 ;
GETARF(text,hgrp,ugrp,lnr,abtnr,aktiv,gel) ; starts an article search; writes the first four hits
 ; Hits: articles whose search key starts with the key of text, each other filter applied
 ; when not empty; ordered by search key (so Äpfel sorts as AEPFEL), then number.
 ; Kept in ^VTMP($J,"AR",n).
 new f,nr,rec,key,want,s,d,n,k
 set f=FIRMA,key=$$skey($get(text))
 ; the filters in the order of the article record's fields 2-7
 set want=$get(hgrp)_"`"_$get(ugrp)_"`"_$get(abtnr)_"`"_$get(lnr)_"`"_$get(aktiv)_"`"_$get(gel)
 kill ^VTMP($job,"AR")
 set nr="" for  set nr=$order(^AR(f,nr)) quit:nr=""  set rec=$get(^AR(f,nr)),k=$$skey($piece(rec,"`",1)) if $$hit(rec,k,key,want) set s(" "_k,nr)=rec
 set n=0,d="" for  set d=$order(s(d)) quit:d=""  set nr="" for  set nr=$order(s(d,nr)) quit:nr=""  set n=n+1,^VTMP($job,"AR",n)=nr_"`"_$$ASCIANSI^%UML($piece(s(d,nr),"`",1))_"`"_$piece(s(d,nr),"`",4)
 set ^VTMP($job,"AR")=0
 do next
 quit
 ;
GETARN ; writes the next four hits of this session's article search (nothing when there are none)
 do next
 quit
 ;
next ; writes the next four hits joined by $C(255) and moves the search on
 new p,i,out
 set p=$get(^VTMP($job,"AR")) quit:p=""
 set out=""
 for i=p+1:1:p+4 quit:'$data(^VTMP($job,"AR",i))  set out=out_$select(out="":"",1:$char(255))_^VTMP($job,"AR",i),p=i
 set ^VTMP($job,"AR")=p
 write out
 quit
 ;
hit(rec,k,key,want) ; 1 when an article (search key k) starts with key and matches every filter given in want
 new i,w,ok
 if key'="",$extract(k,1,$length(key))'=key quit 0
 set ok=1
 for i=1:1:6 set w=$piece(want,"`",i) if w'="",$piece(rec,"`",i+1)'=w set ok=0 quit
 quit ok
 ;
skey(x) ; search key of a 7-bit text: upper case, umlauts and sharp s spelled out
 new i,c
 for i=1:1:7 set c=$extract("[\]{|}~",i) if x[c set x=$$subst^VTUTL(x,c,$piece("AE OE UE AE OE UE SS"," ",i))
 quit $zconvert(x,"U")
