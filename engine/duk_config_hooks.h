/* Included by the derived duk_config.h (the build writes it) just before the
 * jump primitives are chosen. */
#if !defined(PV_DUK_CONFIG_HOOKS_H)
#define PV_DUK_CONFIG_HOOKS_H

#if defined(__cplusplus)
extern "C" {
#endif
/* Non-zero once the runtime's execution is disabled: running script stops. */
int PvEngineTimeoutCheck(void *udata);
/* Non-zero when the thread's native stack is nearly used up. */
int PvEngineNativeStackLow(void);
#if defined(__cplusplus)
}
#endif

/* GCC's own jumps restore registers only; they never run SEH unwinding, so a
 * Duktape error can jump over the engine's frames without touching them. */
typedef void *pv_duk_jmpbuf[5];
#define DUK_JMPBUF_TYPE       pv_duk_jmpbuf
#define DUK_SETJMP(jb)        __builtin_setjmp((jb))
#define DUK_LONGJMP(jb)       __builtin_longjmp((jb), 1)

#endif
