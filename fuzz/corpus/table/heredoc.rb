# counts: 22/2 22/4 20/4 blank 3 total 27
# Mails the weekly report.
class ReportMailer
  class << self
    def body(rows)
      <<~TEXT
        Rows: #{rows.size}
        # not a comment: it's the report's heading

        Thanks
      TEXT
    end

    def query(limit)
      sql = <<-SQL.strip # the query
        SELECT * FROM reports -- newest first
        LIMIT #{limit}
        SQL
      sql
    end
  end

  def log(lines)
    lines << "sent" # appends, no document
    lines<<'done'
  end
end
¬