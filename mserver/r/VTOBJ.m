VTOBJ ; Veltar reference server: objects of a session (NEW, OPN, GET, SET, CAL)
 ; %vt("obj",id)=class; for stored classes also "key" (the key text, when opened or
 ; saved) and "rec" (the record, fields separated by "`" as in the global).
 quit
 ;
new(a) ; NEW class: a new object of any class of the table
 do class^VTCLS(a(1))
 quit $$f^VTSES($$add(a(1),"",""))
 ;
open(a) ; OPN class key: a stored object by its key (error 6 when there is none)
 new ref
 do class^VTCLS(a(1))
 set ref=$$ref(a(1),a(2))
 if ref'="",$data(@ref)#2 quit $$f^VTSES($$add(a(1),a(2),@ref))
 do fail^VTSES(6,"Objekt nicht gefunden: "_a(1)_" "_$$short^VTUTL(a(2)))
 quit ""
 ;
add(c,key,rec) ; enters an object into the session's object table; returns its id
 new id
 set id=$increment(%vt("oid"))
 set %vt("obj",id)=c,%vt("obj",id,"key")=key,%vt("obj",id,"rec")=rec
 quit id
 ;
ref(c,key) ; the global node of a stored object; "" when the class is not stored or the key is not valid
 new st,ref,i,k
 set st=$$stored^VTCLS(c)
 quit:st="" ""
 quit:$length(key,"||")'=$piece(st,";",2) ""
 set ref=$piece(st,";",1)
 for i=1:1:$piece(st,";",2) set k=$piece(key,"||",i) quit:(k="")!($length(k)>$$keymax^VTUTL)  set ref=$name(@ref@(k))
 quit $select((k="")!($length(k)>$$keymax^VTUTL):"",1:ref)
 ;
obj(id) ; the class of an object of this session (error 5 for an unknown id)
 if id=""!'$data(%vt("obj",id)) do fail^VTSES(5,"Unbekanntes Objekt: "_id)
 quit %vt("obj",id)
 ;
get(a) ; GET object property
 new c,t
 set c=$$obj(a(1)),t=$piece($$member^VTCLS(c,a(2),"P"),";",2)
 if t?1"K"1N quit $$f^VTSES($piece(%vt("obj",a(1),"key"),"||",$extract(t,2)))
 quit $$f^VTSES($piece(%vt("obj",a(1),"rec"),"`",t))
 ;
set(a) ; SET object property value (key parts are read-only; "`" would break the record)
 new c,t
 set c=$$obj(a(1)),t=$piece($$member^VTCLS(c,a(2),"P"),";",2)
 if t?1"K"1N do fail^VTSES(7,"Eigenschaft ist schreibgeschuetzt: "_a(2))
 if a(3)["`" do fail^VTSES(7,"Ungueltiges Zeichen ` im Wert von "_a(2))
 set $piece(%vt("obj",a(1),"rec"),"`",t)=a(3)
 quit ""
 ;
call(a) ; CAL object method arguments...: sys_close, sys_save or a method of the class
 new c,t,m,b,r
 set c=$$obj(a(1)),m=a(2)
 if m="sys_close" kill %vt("obj",a(1)) quit $$f^VTSES("")
 if m="sys_save" do save(a(1),c) quit $$f^VTSES("")
 set t=$$member^VTCLS(c,m,"M")
 do args^VTRS(.a,2,$piece(t,";",3),.b)
 set @("r=$$"_$piece(t,";",2)_"(.b)")
 quit $$f^VTSES(r)
 ;
save(id,c) ; sys_save: writes a stored object's record back to its global
 new ref,key
 set key=%vt("obj",id,"key")
 if $$stored^VTCLS(c)="" do fail^VTSES(4,"Unbekanntes Element: sys_save")
 set ref=$$ref(c,key)
 if ref="" do fail^VTSES(7,"Objekt ohne Schluessel: "_c)
 set @ref=%vt("obj",id,"rec")
 quit
