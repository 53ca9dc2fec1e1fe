// Blocking form posts on the calling thread, the older special-character
// escapes, and a connection check. Every post is "POST" with the form content
// type, under the transfer policy. Replies are copied into the caller's buffer,
// cut to size - 1 bytes and terminated.
#pragma once

#include <cstddef>

// Posts body to url and waits for the reply; file is not used. A time-out of 0
// or less waits at most 60 s. True when the whole reply came with a 2xx status.
bool HttpPostData(const char* url, const char* file, const char* body, char* reply, int replySize,
                  int timeOut);
// Posts body to url on the calling thread, aborted once timeOutSeconds have
// passed since its start; replyFile is not used. True when the reply came.
bool HttpPostDataAsync(const char* url, const char* replyFile, const char* body, char* reply,
                       int replySize, int timeOutSeconds);
// The same post (extra is not used), at most 60 s.
bool HttpPostData(const char* url, const char* body, const char* extra, char* reply, int replySize);
// True when the post succeeded and its reply holds "ok".
bool HttpPostData(const char* url, const char* body, const char* extra);
// Posts to the hosts of the domain one after the other, at most five; true at
// the first reply holding "ok".
bool HttpRedundantPostData(const char* domain, const char* body, const char* extra);
// Fetches the link, the watch cursor shown meanwhile; true when it came.
bool ExistInternetConnection(const char* url);
bool URLAccessAvailable();

// The ms time the current post started and its time-out in ms.
extern long startTime;
extern long timeAvailable;

// "&", "=", "[", "]" become a backslash and three octal digits, a backslash
// two; false when the result and its terminator do not fit size.
bool encodeSpecialHTTPChars(const char* text, char* out, int size);
// Two backslashes give one; a backslash and three octal digits of 1 to 127
// give that byte; any other backslash stays. False when out is too small.
bool decodeSpecialHTTPChars(const char* text, char* out, int size);
// The same into a new buffer (free it with free()), or null.
char* encodeSpecialHTTPChars(const char* text);
char* decodeSpecialHTTPChars(const char* text);
