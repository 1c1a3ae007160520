VTUTL ; Veltar reference server: small helpers for the server classes
 quit
 ;
need(v,name) ; a required key argument: error 7 when it is empty or too long
 if v="" do fail^VTSES(7,"Argument fehlt: "_name)
 quit $$key(v,name)
 ;
key(v,name) ; an argument that becomes part of a global's key: error 7 when it is too long
 if $length(v)>$$keymax do fail^VTSES(7,"Argument zu lang: "_name_" (hoechstens "_$$keymax_" Zeichen)")
 quit v
 ;
keymax() ; the longest text that may become part of a key (GT.M allows 1019 bytes for a whole key)
 quit 255
 ;
short(x) ; a text to echo in an error description: at most 64 characters
 quit:$length(x)'>64 x
 quit $extract(x,1,61)_"..."
 ;
trim(x) ; x without leading and trailing blanks
 quit $$rtrim($extract(x,$$first(x),$length(x)))
 ;
first(x) ; position of the first character that is not a blank
 new i
 for i=1:1:$length(x)+1 quit:$extract(x,i)'=" "
 quit i
 ;
rtrim(x) ; x without trailing blanks
 new i
 for i=$length(x):-1:0 quit:$extract(x,i)'=" "
 quit $extract(x,1,i)
 ;
hdate(t) ; $H day of a date "DD.MM.YYYY"; "" when it is not a valid date
 new d,m,y,a,h
 if t'?2N1"."2N1"."4N quit ""
 set d=+$extract(t,1,2),m=+$extract(t,4,5),y=+$extract(t,7,10)
 if m<1!(m>12)!(d<1)!(y<1841) quit ""
 set a=(14-m)\12,y=y+4800-a,m=m+(12*a)-3
 set h=d+((153*m+2)\5)+(365*y)+(y\4)-(y\100)+(y\400)-2425516
 quit $select($zdate(h,"DD.MM.YEAR")=t:h,1:"")
 ;
subst(x,old,new) ; x with every old replaced by new
 new i,y
 set y=$piece(x,old,1)
 for i=2:1:$length(x,old) set y=y_new_$piece(x,old,i)
 quit y
