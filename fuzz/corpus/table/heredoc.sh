#!/bin/sh
# counts: 25/2 25/5 22/5 blank 3 total 30
# Installs the git hooks of the project and writes their config.
set -eu

hooks=$(git rev-parse --git-dir)/hooks
cat > "$hooks/pre-commit" <<'EOF'
#!/bin/sh
# Refuse a commit that holds a merge marker.
if git diff --cached | grep -q '^+<<<<<<<'; then
    echo "don't commit a merge marker" >&2
    exit 1
fi
EOF
chmod +x "$hooks/pre-commit"

if [ -n "${VERBOSE:-}" ]; then
	cat <<-END
	Installed the hooks in $hooks.
	# nothing else to do
	END
fi

shift_by=$((1 << 2))  # a shift, no document
cat <<A <<"B" >&2  # two documents
first: it's here
A
second
B
echo done # the end
´