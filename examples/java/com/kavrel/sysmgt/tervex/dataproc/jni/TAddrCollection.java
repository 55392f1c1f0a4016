package com.kavrel.sysmgt.tervex.dataproc.jni;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** An ordered list of addresses. */
public class TAddrCollection {
    private final List<TAddr> addresses = new ArrayList<>();

    public TAddrCollection(TAddr... first) {
        Collections.addAll(addresses, first);
    }

    public void addAddr(TAddr addr) {
        addresses.add(addr);
    }

    public long getAddrCount() {
        return addresses.size();
    }

    public TAddr getAddr(int index) {
        return addresses.get(index);
    }
}
