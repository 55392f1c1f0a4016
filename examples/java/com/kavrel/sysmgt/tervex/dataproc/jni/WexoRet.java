package com.kavrel.sysmgt.tervex.dataproc.jni;

/** Another controller family's answer. The bridge can make one, but no native method does. */
public class WexoRet extends MebraRet {}
