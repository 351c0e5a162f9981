// Emscripten's descriptors under Node's own file system (NODERAWFS) are looked up by the
// path they were opened with: dup() and dup2() open the file again by its path with its
// first flags (mkstemp()'s O_EXCL then fails, and the standard streams have no path, so a
// test capturing stderr finds nothing), and fstat() reads whatever the path names now (an
// open file deleted or replaced looks gone or changed). These keep to the descriptor's own
// host file, as POSIX does: a duplicate shares it until its last descriptor is closed.
// stat() gives whole seconds only; the file's times are given to the nanosecond Node
// knows, so that a file rewritten within the second with the same size is seen to change.
mergeInto(LibraryManager.library, {
  $sharedDescriptors__deps: ['$FS', '$ERRNO_CODES', '$SYSCALLS'],
  $sharedDescriptors__postset: 'SYSCALLS.doStat = sharedDescriptors.withNanoseconds(SYSCALLS.doStat);',
  $sharedDescriptors: {
    withNanoseconds: function(doStat) {
      return function(func, path, buf) {
        var stat;
        var result = doStat(function(path) { return stat = func(path); }, path, buf);
        if (result !== 0) return result;
        var nanoseconds = function(ms, time) {
          var exact = ms !== undefined ? ms : time.getTime();
          return Math.floor((exact - Math.floor(exact / 1000) * 1000) * 1000000);
        };
        {{{ makeSetValue('buf', C_STRUCTS.stat.st_atim.tv_nsec, 'nanoseconds(stat.atimeMs, stat.atime)', 'i32') }}};
        {{{ makeSetValue('buf', C_STRUCTS.stat.st_mtim.tv_nsec, 'nanoseconds(stat.mtimeMs, stat.mtime)', 'i32') }}};
        {{{ makeSetValue('buf', C_STRUCTS.stat.st_ctim.tv_nsec, 'nanoseconds(stat.ctimeMs, stat.ctime)', 'i32') }}};
        return 0;
      };
    },
    dup: function(old, fd) {
      old.shared = old.shared || {count: 1};
      old.shared.count++;
      FS.streams[fd] = Object.assign({}, old, {fd: fd});
      return fd;
    },
    close: function(stream) {
      if (stream.shared && --stream.shared.count > 0) {
        FS.closeStream(stream.fd);
      } else {
        FS.close(stream);
      }
    },
    // Runs a call as the system calls do: a failure is its negated errno.
    call: function(body) {
      try {
        return body();
      } catch (e) {
        if (e.code && ERRNO_CODES[e.code]) return -ERRNO_CODES[e.code];
        if (!(e instanceof FS.ErrnoError)) throw e;
        return -e.errno;
      }
    },
  },
  __syscall_dup__deps: ['$sharedDescriptors'],
  __syscall_dup: function(fd) {
    return sharedDescriptors.call(function() {
      return sharedDescriptors.dup(SYSCALLS.getStreamFromFD(fd), FS.nextfd());
    });
  },
  __syscall_dup3__deps: ['$sharedDescriptors'],
  __syscall_dup3: function(fd, suggestFD, flags) {
    return sharedDescriptors.call(function() {
      var old = SYSCALLS.getStreamFromFD(fd);
      if (old.fd === suggestFD) return -{{{ cDefine('EINVAL') }}};
      var replaced = FS.getStream(suggestFD);
      if (replaced) sharedDescriptors.close(replaced);
      return sharedDescriptors.dup(old, suggestFD);
    });
  },
  fd_close__deps: ['$sharedDescriptors'],
  fd_close: function(fd) {
    var failed = sharedDescriptors.call(function() {
      sharedDescriptors.close(SYSCALLS.getStreamFromFD(fd));
      return 0;
    });
    return -failed; // WASI's calls return the errno itself
  },
  __syscall_fstat64__deps: ['$sharedDescriptors'],
  __syscall_fstat64: function(fd, buf) {
    return sharedDescriptors.call(function() {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.stream_ops) return SYSCALLS.doStat(FS.stat, stream.path, buf);
      return SYSCALLS.doStat(function() { return fs.fstatSync(stream.nfd); }, stream.path, buf);
    });
  },
});
