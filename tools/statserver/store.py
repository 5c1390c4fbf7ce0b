"""SQLite storage of issued keys and statistics events. All SQL is parameterised."""

import datetime
import sqlite3
import threading

SCHEMA = """
CREATE TABLE IF NOT EXISTS issued_keys (
    stat_key TEXT PRIMARY KEY,
    issued_at TEXT NOT NULL,
    client TEXT NOT NULL,
    used_at TEXT
);
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    received_at TEXT NOT NULL,
    client TEXT NOT NULL,
    type INTEGER,
    soft TEXT,
    softinstalltime TEXT,
    systeminstalltime TEXT,
    mac TEXT,
    diskid TEXT,
    channel TEXT,
    subchannel TEXT,
    md5_ok INTEGER NOT NULL,
    key_ok INTEGER NOT NULL,
    fields_ok INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS events_soft ON events (soft);
"""

EVENT_COLUMNS = ("id", "received_at", "client", "type", "soft", "softinstalltime",
                 "systeminstalltime", "mac", "diskid", "channel", "subchannel", "md5_ok",
                 "key_ok", "fields_ok")


def utc_now():
    return datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)


def _stamp(moment):
    return moment.strftime("%Y-%m-%dT%H:%M:%SZ")


class Store:
    def __init__(self, path):
        self._lock = threading.Lock()
        self._db = sqlite3.connect(path, check_same_thread=False)
        self._db.row_factory = sqlite3.Row
        with self._lock, self._db:
            self._db.executescript(SCHEMA)

    def close(self):
        with self._lock:
            self._db.close()

    def issue_key(self, stat_key, client, now=None):
        with self._lock, self._db:
            self._db.execute("INSERT INTO issued_keys (stat_key, issued_at, client) VALUES (?, ?, ?)",
                             (stat_key, _stamp(now or utc_now()), client))

    def use_key(self, stat_key, lifetime_s, now=None):
        """True once for a key issued less than lifetime_s ago; every later use is refused."""
        now = now or utc_now()
        oldest = _stamp(now - datetime.timedelta(seconds=lifetime_s))
        with self._lock, self._db:
            cursor = self._db.execute(
                "UPDATE issued_keys SET used_at = ? "
                "WHERE stat_key = ? AND used_at IS NULL AND issued_at >= ?",
                (_stamp(now), stat_key, oldest))
            return cursor.rowcount == 1

    def add_event(self, event, now=None):
        values = dict(event, received_at=_stamp(now or utc_now()))
        names = [name for name in EVENT_COLUMNS if name != "id"]
        with self._lock, self._db:
            self._db.execute("INSERT INTO events (%s) VALUES (%s)"
                             % (", ".join(names), ", ".join("?" * len(names))),
                             [values.get(name) for name in names])

    def report(self, soft=None, limit=50):
        """Counts of accepted events per type and per day, and the latest events."""
        accepted = "md5_ok = 1 AND key_ok = 1 AND fields_ok = 1"
        with self._lock:
            per_type = self._db.execute(
                "SELECT type, COUNT(*) AS count FROM events WHERE %s GROUP BY type ORDER BY type"
                % accepted).fetchall()
            per_day = self._db.execute(
                "SELECT substr(received_at, 1, 10) AS day, type, COUNT(*) AS count FROM events "
                "WHERE %s GROUP BY day, type ORDER BY day DESC, type" % accepted).fetchall()
            rejected = self._db.execute(
                "SELECT COUNT(*) FROM events WHERE NOT (%s)" % accepted).fetchone()[0]
            if soft is None:
                latest = self._db.execute(
                    "SELECT * FROM events ORDER BY id DESC LIMIT ?", (limit,)).fetchall()
            else:
                latest = self._db.execute(
                    "SELECT * FROM events WHERE soft = ? ORDER BY id DESC LIMIT ?",
                    (soft, limit)).fetchall()
        return {
            "per_type": [dict(row) for row in per_type],
            "per_day": [dict(row) for row in per_day],
            "rejected": rejected,
            "events": [{name: row[name] for name in EVENT_COLUMNS} for row in latest],
        }
