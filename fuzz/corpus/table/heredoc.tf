# counts: 14/2 14/2 14/2 blank 1 total 17
resource "aws_iam_policy" "reader" {
  name = "reader"
  # The policy, as JSON.
  policy = <<-EOT
    {
      "Version": "2012-10-17",
      "Statement": [] // not a comment, JSON text
    }
    EOT
}

locals {
  banner = <<EOF
# Managed by Terraform: it's generated
EOF
}
U