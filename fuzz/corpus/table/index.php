<!-- counts: 6/3 6/5 4/5 blank 1 total 10 -->
<?php
// The page's greeting.
$name = $_GET['name'] ?? "world # not a comment"; # the name
?>
<h1>Hello, <?= htmlspecialchars($name) ?></h1>

<?php /* a note */ ?>
<p>It's done.</p>
<?php echo 1; // closes here ?> <b>HTML again</b>
